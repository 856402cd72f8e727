// A shared library that is not a controller plug-in: it lacks the entry point.
extern "C" __attribute__((visibility("default"))) int zantiroNotAPlugin()
{
    return 42;
}
