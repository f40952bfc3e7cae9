// Every loader of the main window's pages and menus with a file the user may choose but must not
// be read as it comes.
#include "app/appdialogs.h"
#include "fonts/formimportfont.h"
#include "interfaces/prompts.h"
#include "support/hostilefiles.h"
#include "support/mainwindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

using namespace vorn;
using namespace vorn::test;

namespace {

// Compares the four image records byte for byte with a copy taken before a load attempt.
struct Loaders : MainWindowTest {
    bool imagesAsBefore(const FlashState& before) const {
        return std::memcmp(&before.flashMono, &s->flashMono, sizeof s->flashMono) == 0 &&
               std::memcmp(&before.flashDual, &s->flashDual, sizeof s->flashDual) == 0 &&
               std::memcmp(&before.flashcolor, &s->flashcolor, sizeof s->flashcolor) == 0 &&
               std::memcmp(&before.flashMonoZRB, &s->flashMonoZRB, sizeof s->flashMonoZRB) == 0;
    }
};

}  // namespace

TEST_F(Loaders, PipesAndDevicesAreRefusedByEveryLoaderWithoutWaitingAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"image.fvfc", [this] { action("mnOpenFlash")->trigger(); }},
        {"edition.ZRB", [this] { action("Import1")->trigger(); }},
        {"bank.f08", [this] { child<QAbstractButton>("sbOpenFont8")->click(); }},
        {"banks.afb16", [this] { child<QAbstractButton>("sbLoadAllFont16")->click(); }},
        {"fonts.faf", [this] { action("FiletoFonts1")->trigger(); }},
        {"settings.ifnt", [this] { form().dialogs().FormImportFont.sbOpenFonts->click(); }},
        {"logos.logosc", [this] { child<QAbstractButton>("btnOpenAllLogos")->click(); }},
        {"anims.animsc", [this] { child<QAbstractButton>("btnOpenAnims")->click(); }},
    };
    // One window serves every case; it is built before the loop.
    form();
    for (const Case& c : cases) {
        const QString pipePath = home.filePath(QStringLiteral("pipe-") + QLatin1String(c.name));
        const QString zeroPath = home.filePath(QStringLiteral("zero-") + QLatin1String(c.name));
        // A named pipe with no writer. An ordinary blocking read of it would wait, which the test
        // must not do.
        const NamedPipe pipe(pipePath);
        // A link to /dev/zero under the case's file name: a device that never reaches end of file.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroPath));
        for (const auto& [path, reason] : {std::pair(pipePath, "it is a named pipe, not a regular file"),
                                           std::pair(zeroPath, "it is a device, not a regular file")}) {
            // A full copy of the state before each attempt, used to check that nothing changed.
            const auto before = std::make_unique<FlashState>(*s);
            script.errors.clear();
            // The name the open dialog will return; the next check expects it to have been
            // consumed.
            script.files.push_back(path);
            c.run();
            EXPECT_TRUE(script.files.empty()) << c.name;
            // The whole error text must equal the one message built for this path and reason, so
            // exactly one error is shown.
            EXPECT_EQ(script.errors.join(u'\n').toStdString(),
                      readErrorText(path, QString::fromLatin1(reason)).toStdString())
                << c.name;
            EXPECT_TRUE(script.reports.isEmpty()) << c.name;
            EXPECT_TRUE(imagesAsBefore(*before)) << c.name;
        }
    }
}
