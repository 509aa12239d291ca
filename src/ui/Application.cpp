#include "ui/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>
#include <chrono>

#include "app/RecoveryCopy.h"
#include "app/StartUp.h"
#include "base/ComposedPlatform.h"
#include "platform/PosixPlatform.h"
#include "resources/Resources.h"
#include "ui/CommandRouter.h"
#include "ui/MainAccessibility.h"
#include "ui/MainWindow.h"
#include "ui/ManualController.h"
#include "ui/QtDialogs.h"
#include "ui/QtPlatform.h"
#include "ui/SessionEnd.h"
#include "ui/Shortcuts.h"
#include "ui/TerminationSignals.h"

namespace rezepta {

namespace {

// How often the recovery copy looks for changed records.
constexpr std::chrono::milliseconds kRecoveryTickInterval{1000};

}  // namespace

int runApplication(QApplication& app, std::string_view dataFile) {
    setUpLookAndFeel(app);
    // Docks and task bars link the windows to the menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.rezepta.Rezepta"));
    initResources();
    installFrameRoles();
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }

    PosixPlatform system;
    QtPlatform windowServices;
    ComposedPlatform platform(system, windowServices);
    QtDialogs dialogs(platform);
    ManualController manual(platform);
    MainWindow window(platform, dialogs, [&manual] { manual.showManual(); });
    RecoveryCopy recovery(window.workspace());
    runStartUp(window.workspace(), dataFile, &recovery);
    windowServices.setOwner(&window);
    dialogs.setOwner(&window);
    window.show();

    CommandRouter router([&window](int command) { return window.commands().runCommand(command); });
    router.addWindow([&manual] { return static_cast<QWidget*>(manual.lister()); },
                     [&manual](int command) { return manual.handleCommand(command); });
    ShortcutFilter shortcuts([&router](int command) { router.route(command); });
    app.installEventFilter(&shortcuts);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window, &recovery](QSessionManager& session) {
                         // Not remembered as a confirmed exit: should another
                         // program refuse the end of the session, closing the
                         // window later asks again.
                         answerSessionEnd(
                             session, [&window] { return window.commands().exitCheck(); },
                             [&recovery] { recovery.writeNow(); });
                     });

    QTimer recoveryTimer;
    QObject::connect(&recoveryTimer, &QTimer::timeout, &window,
                     [&recovery] { recovery.tick(std::chrono::steady_clock::now()); });
    recoveryTimer.start(kRecoveryTickInterval);
    const TerminationSignals endingSignals([&recovery] { recovery.writeNow(); });

    const int status = QApplication::exec();
    // The exit was confirmed: the records were saved, or the user chose not to.
    recovery.remove();
    return status;
}

}  // namespace rezepta
