// The library's version, so that it is never empty while its classes grow.
extern "C" const char* AfxPlatformVersion() { return "1.0"; }
