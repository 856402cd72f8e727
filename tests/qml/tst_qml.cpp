#include <QtQuickTest>

// Runs every tst_*.qml of this folder; the components come from the compiled-in resources.
QUICK_TEST_MAIN(qml)
