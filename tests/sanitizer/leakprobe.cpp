// Makes an OpenGL context under xcb, as the window does, and with "leak" also loses an allocation
// of its own: the leak report must pass the first and fail the second.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <cstdio>
#include <cstring>

static void *volatile lost;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QOpenGLContext context;
    if (!context.create()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 2;
    }
    QOffscreenSurface surface;
    surface.create();
    context.makeCurrent(&surface);
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) {
        lost = new char[128];
        lost = nullptr;
    }
    return 0;
}
