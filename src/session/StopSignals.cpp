/*
 * Signals set one process-wide flag that ordinary code polls; nothing here clears it, so a request
 * stays in force.
 */
#include "session/StopSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace quorbel {

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void askToStop(int) { stopAsked = 1; }

}  // namespace

void StopSignals::install() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, askToStop);
}

bool StopSignals::requested() { return stopAsked != 0; }

}  // namespace quorbel
