// Linked into the test programs that run Qt: a warning or critical message from Qt is a fault of
// the program, so it fails the test that caused it (Qt's debug and info messages only print).
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// What the machine the tests run on says of itself: the offscreen platform lacks some window
// operations that a desktop has, and a session without a runtime folder is told so.
constexpr std::array test_platform_notes{
    "This plugin does not support ",
    "QStandardPaths: XDG_RUNTIME_DIR not set",
};

bool from_the_test_platform(const QString& message) {
    for (const char* note : test_platform_notes) {
        if (message.startsWith(QLatin1String(note))) return true;
    }
    return false;
}

void fail_on_qt_warning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const QByteArray text = message.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    switch (type) {
        case QtDebugMsg:
        case QtInfoMsg:
            return;
        case QtWarningMsg:
        case QtCriticalMsg:
            if (!from_the_test_platform(message)) ADD_FAILURE() << "Qt said: " << text.constData();
            return;
        case QtFatalMsg:
            std::abort();
    }
}

const QtMessageHandler qt_default_handler = qInstallMessageHandler(fail_on_qt_warning);

}  // namespace
