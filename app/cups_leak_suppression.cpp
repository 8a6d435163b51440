// libcups 2.4's PPD cache, made when a job's media or sides is marked on the
// queue's PPD, keeps a few strings that ppdClose does not free: a leak of the
// library, some bytes once per job. A build under LeakSanitizer passes over
// that one, so that a leak of Tolvern's own still fails it. Linked only into
// such builds.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_ppdCacheCreateWithPPD\n";
}
