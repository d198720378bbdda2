/* The smallest shared library with a release section, built as the seed of the library-file
   target: its ELF headers, segments, sections and section names are what the fuzzer mutates. */
__attribute__((used, section(".quorbel_release"))) static const char release[] = "0.0.0-seed";

int quorbel_seed_entry(void) { return 1; }
