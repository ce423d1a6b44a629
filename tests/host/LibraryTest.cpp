/*
 * Tests the built module as a shared library, from outside: its entry points are resolved by name,
 * called with and without a host, and the library must really leave the process afterwards.
 * IsLoaded asks the dynamic loader for that, so a leftover reference to the module makes a test
 * fail.
 */
#include "platform/Form.h"
#include "refhost/shell/MainWindow.h"
#include "tests/support/Input.h"

#include <QProcess>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace {

QString ModulePath()
{
    return QCoreApplication::applicationDirPath() + "/Velmora.so";
}

bool IsLoaded()
{
    // A successful dlopen adds a reference even with RTLD_NOLOAD. The dlclose gives it back, or
    // the question itself would keep the module loaded.
    void* handle = dlopen(QFile::encodeName(ModulePath()), RTLD_LAZY | RTLD_NOLOAD);
    return handle && dlclose(handle) == 0;
}

// Needs a QLibrary named library in scope. The type comes from the declaration in the header, the
// address from the loaded file.
#define EXPORT(name) reinterpret_cast<decltype(&name)>(library.resolve(#name))

TEST(Library, AnswersWithoutAHostAndPutsTheHandleBack)
{
    QLibrary library(ModulePath());
    ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
    // The final call comes before any initialisation, which the module has to bear.
    EXPORT(ServicesFinal_50F165E61988)();
    EXPORT(SetAppHandle_50F165E61988)(11);
    // The second handle holds while the module is loaded; after the unload the first one, 11, must
    // be back.
    EXPORT(SetAppHandle_50F165E61988)(22);
    EXPORT(SetServiceFactory_50F165E61988)(nullptr);
    EXPORT(ServicesInit_50F165E61988)("");
    EXPECT_EQ(Application->Handle, 22u);

    QString error;
    EXPECT_EQ(EXPORT(GetServiceClass_50F165E61988)("Velmora", error), 0);
    EXPECT_NE(error, "");
    for (const refhost::ScreenEntry* screen : refhost::Screens) {
        // The screens' entry points share one signature, so the type of ShowCorrectDeclare serves
        // for each.
        const auto show = reinterpret_cast<decltype(&ShowCorrectDeclare)>(library.resolve(screen->exportName));
        ASSERT_TRUE(show);
        EXPECT_FALSE(show(22, 0, nullptr));
    }

    library.unload();
    EXPECT_FALSE(IsLoaded());
    EXPECT_EQ(Application->Handle, 11u);
}

TEST(Library, ServesAHostAndUnloadsAgainAndAgain)
{
    const QTemporaryDir folder;
    // The second round shows that the module starts afresh after it was unloaded.
    for (int round = 0; round < 2; ++round) {
        // Declared outside the inner block, so that it outlives the host and the module that wrote
        // the text.
        QString error = "old";
        {
            refhost::MainWindow host({.dataFolder = folder.path()});
            host.show();
            host.SwitchAgent(refhost::DeclaredAgent);
            ASSERT_TRUE(host.OpenScreen(refhost::DeclareScreen));
            auto* grid = Child<TVirtualStringTree>(&host, "VSTSBFKGrid");
            ASSERT_TRUE(WaitFor([&] { return grid->RootNodeCount() == 4; }));
            host.grab();

            QLibrary library(ModulePath()); // the one that the host has loaded
            EXPECT_EQ(EXPORT(GetServiceClass_50F165E61988)("Velmora", error), 1);
            EXPECT_EQ(error, "");
            EXPECT_EQ(EXPORT(GetServiceClass_50F165E61988)("税务", error), 0);
        }
        EXPECT_FALSE(IsLoaded());
        EXPECT_EQ(error, "税务服务不存在或尚未注册！"); // still readable without the module
        QCoreApplication::processEvents();
    }
}

TEST(Library, ExportsItsEntryPointsAndNothingElse)
{
    QProcess nm;
    nm.start("nm", {"--dynamic", "--defined-only", "--format=just-symbols", ModulePath()});
    ASSERT_TRUE(nm.waitForFinished());
    EXPECT_EQ(SplitLines(nm.readAllStandardOutput()).size(), 8); // which the other tests resolve by name
}

} // namespace
