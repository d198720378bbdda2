#pragma once
// One way a remote database server can answer a read: a plain reply with any status and
// body, or one of the answers that only a streaming server can give (bodies far over the
// client's cap, a body cut short, a body that never ends, a drip, a redirect loop).

#include <cstddef>
#include <string>

namespace hostile {

struct HostileAnswer {
    enum class Kind {
        /// `status` with `body` (any bytes), Content-Length declared.
        Fixed,
        /// A 200 declaring `size` bytes up front, then sending them as fast as it can.
        HugeDeclared,
        /// A 200 of `size` bytes in chunks, with no length declared.
        HugeChunked,
        /// A 200 declaring twice the length of `body`, sending `body`, then hanging up.
        Truncated,
        /// A 200 sending a small chunk every 50 ms for ever, the first one at once.
        Endless,
        /// A 200 declaring 4096 bytes and sending one byte a second, the first one at once.
        Drip,
        /// A 302 to a second path whose 302 points back here.
        RedirectLoop,
    };

    Kind kind = Kind::Fixed;
    int status = 200;
    std::string body;
    std::size_t size = 0;

    /// A plain reply.
    static HostileAnswer fixed(int status, std::string body) { return {Kind::Fixed, status, std::move(body), 0}; }
    /// A 200 with a valid JSON value (or anything else) as its body.
    static HostileAnswer ok(std::string body) { return fixed(200, std::move(body)); }
    /// One of the streaming answers; `size` is used by the huge ones only.
    static HostileAnswer of(Kind kind, std::size_t size = 0) { return {kind, 200, {}, size}; }
    /// A body cut off half-way through `body`.
    static HostileAnswer truncated(std::string body) { return {Kind::Truncated, 200, std::move(body), 0}; }

    /// True for the answers that never finish by themselves.
    bool neverEnds() const { return kind == Kind::Endless || kind == Kind::Drip; }
    /// True for the answers whose body goes over any sane size cap.
    bool huge() const { return kind == Kind::HugeDeclared || kind == Kind::HugeChunked; }
};

}  // namespace hostile
