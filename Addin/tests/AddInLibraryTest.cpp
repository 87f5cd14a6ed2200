// The add-in library and its registration as the host meets them: loaded
// with dlopen from the program folder, registered for the user.
#include "Addin/core/AddInContext.h"
#include "Addin/core/Registration.h"
#include "Addin/signals/ProgramSignals.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/host/AddInInterface.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

using Automation::Dispatch;
using Automation::Variant;
namespace fs = std::filesystem;

namespace {

// Reads an object-valued property: Get returns a Variant, and Wrap, called on the object it came
// from, turns that into a Dispatch whose members can be called in turn.
Dispatch Obj(const Dispatch& from, const char* member, std::vector<Variant> args = {}) {
    return from.Wrap(from.Get(member, std::move(args)));
}

// A private settings store for the test and the programs it starts.
struct PrivateStore {
    // Process id and test name keep parallel runs and neighbouring tests apart.
    // current_test_info() is null outside a running test, so a PrivateStore may only be created
    // inside a test body.
    fs::path file = fs::temp_directory_path() /
                    ("addin-registry-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    PrivateStore() {
        // A file left by an earlier process with the same id would otherwise supply old values.
        fs::remove(file);
        // Child processes inherit the environment, so this must come before a test starts the
        // register program or the host.
        setenv("DIORAMIX_REGISTRY", file.c_str(), 1);
    }
    // The variable goes first, then the store's file and the lock file beside it. Removing a file
    // that does not exist is no error here.
    ~PrivateStore() {
        unsetenv("DIORAMIX_REGISTRY");
        fs::remove(file);
        fs::remove(fs::path(file.string() + ".lock"));
    }
};

} // namespace

// Runs the library from a folder that holds no programs. Paths the add-in reports must then name
// that folder and not the build folder, and its buttons must report that nothing could be started.
TEST(AddInLibrary, StartsProgramsFromItsOwnFolder) {
    PrivateStore settings;
    EXPECT_TRUE(fs::is_regular_file(fs::path(DM_ADDIN_LIBRARY).parent_path() / ProgramSignals::EditorProgram))
        << "the editor lies beside the library";
    EXPECT_TRUE(fs::is_regular_file(fs::path(DM_ADDIN_LIBRARY).parent_path() / ProgramSignals::PanelProgram))
        << "the panel too";
    // A copy of the library in a folder of its own, with its faces but without the programs.
    const fs::path folder = fs::temp_directory_path() / ("addin-folder-" + std::to_string(getpid()));
    // Clears what an aborted run with the same process id may have left, since copy_file fails on
    // an existing target.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(DM_ADDIN_LIBRARY, folder / "libDioramixAddIn.so");
    fs::copy(fs::path(DM_ADDIN_LIBRARY).parent_path() / "faces", folder / "faces");
    // RTLD_NOW resolves the library's functions at once, so an undefined symbol fails here with a
    // dlerror text and not at some later call.
    void* library = dlopen((folder / "libDioramixAddIn.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    auto create = reinterpret_cast<DmCreateAddInFunction>(dlsym(library, DM_CREATE_ADDIN_SYMBOL));
    ASSERT_NE(nullptr, create);
    {
        auto model = std::make_shared<Office::Application>();
        Office::Application::AddIn entry;
        entry.progId = DioramixAddIn::ProgId;
        entry.description = DioramixAddIn::Description;
        entry.connected = true;
        // The model needs this entry before the server starts, because COMAddIns.Item below looks
        // the add-in up by its ProgId to get the instance passed to OnConnection.
        model->addIns.push_back(entry);
        auto running = Office::AutomationServer::Start(model);
        // The object's code, its destructor included, lies in the loaded library. The enclosing
        // block therefore destroys it, and the automation objects, before dlclose.
        std::unique_ptr<Office::AddIn> addin(create());
        Dispatch app = running.application;
        Dispatch instance =
            Obj(app, "COMAddIns")
                .Wrap(Obj(app, "COMAddIns").Call("Item", {Variant::Text(DioramixAddIn::ProgId)}));
        addin->OnConnection(app, Office::ConnectMode::AfterStartup, instance);

        // Connecting has written the editor's full path to the store, in quotation marks, built
        // from the folder the library was loaded from.
        Registry::Store store(settings.file);
        EXPECT_EQ(
            "\"" + (folder / ProgramSignals::EditorProgram).string() + "\"",
            store.GetValue("Software\\VB and VBA Program Settings\\Dioramix\\Public", "FullFilename")->text);
        Dispatch bar = Obj(Obj(app, "CommandBars"), "Item", {Variant::Text("Dioramix")});
        // FindControl takes type, id and tag in that order; the two empty variants leave the first
        // two open, so the tag alone decides.
        auto button = [&](const char* tag) {
            return bar.Wrap(bar.Call("FindControl", {Variant(), Variant(), Variant::Text(tag)}));
        };
        EXPECT_EQ((folder / "faces" / "PANEL.xpm").string(),
                  button("DioramixPanel").Get("FaceFile").ToText());

        // No host runs here: no windows, so the frame is never held; no
        // display: messages go to stderr. The programs are missing from the
        // add-in's folder: their buttons say so.
        EXPECT_TRUE(addin->FilterFrameMessage(Office::FrameMessage::Close));
        // Capture starts just before the clicks, so the text compared holds their two messages and
        // nothing from the connection. The order of the lines follows the order of the clicks.
        testing::internal::CaptureStderr();
        bool cancel = false;
        addin->ButtonClick(button("DioramixPanel"), cancel);
        addin->ButtonClick(button("DioramixCompress"), cancel);
        EXPECT_EQ("Dioramix: Unable to open the Dioramix Panel.\nDioramix: Unable to run Dioramix.\n",
                  testing::internal::GetCapturedStderr());
        // Disconnects while the application and the toolbar still exist; the add-in object itself
        // is destroyed at the end of the block.
        addin->OnDisconnection(Office::DisconnectMode::HostShutdown);
    }
    EXPECT_EQ(0, dlclose(library));
    fs::remove_all(folder);
}

// Goes through the whole life of a registration: the register program writes it, a real host
// process reads it, and the program removes it again. All three use the file named by
// PrivateStore.
TEST(AddInLibrary, OneCommandRegistersItForTheHostAndRemovesIt) {
    PrivateStore settings;
    std::string out;
    // With no argument the program takes the library beside itself, which the Path check below
    // compares with the built one.
    ASSERT_EQ(0, HostTest::Run({DM_ADDIN_REGISTER}, &out)) << out;
    const std::string key = DioramixAddIn::AddInKey();
    EXPECT_EQ("Software\\Microsoft\\Office\\PowerPoint\\Addins\\DioramixAddIn.PP10AddInDesigner", key);
    {
        Registry::Store store(settings.file);
        // In Office, LoadBehavior 3 means connected and loaded at startup.
        EXPECT_EQ(3u, store.GetValue(key, "LoadBehavior")->dword);
        EXPECT_EQ("3D Dioramix", store.GetValue(key, "FriendlyName")->text);
        EXPECT_EQ("COM Add-in for PowerPoint", store.GetValue(key, "Description")->text);
        // Both sides are made canonical, so symbolic links or dot segments in either path do not
        // matter.
        EXPECT_EQ(fs::canonical(DM_ADDIN_LIBRARY).string(),
                  fs::canonical(store.GetValue(key, "Path")->text).string());
        // The empty value name reads the key's default value, where COM keeps the class id of a
        // ProgId.
        EXPECT_EQ("{56F4D5A4-DA17-4CDE-8BC1-1BD17547CEBF}",
                  store.GetValue("Software\\Classes\\DioramixAddIn.PP10AddInDesigner\\CLSID", "")->text);
    }
    {
        // The host lists it as a connected add-in.
        HostTest::HostProcess host;
        // The host was started after the registration, with the same environment, so its list
        // comes from the private store.
        Dispatch addIns = Obj(HostTest::HostProcess::Attach(), "COMAddIns");
        Dispatch entry = addIns.Wrap(addIns.Call("Item", {Variant::Text("DioramixAddIn.PP10AddInDesigner")}));
        EXPECT_TRUE(entry.Get("Connect").ToBool());
        EXPECT_EQ("COM Add-in for PowerPoint", entry.Get("Description").ToText());
    }
    ASSERT_EQ(0, HostTest::Run({DM_ADDIN_REGISTER, "--unregister"}, &out)) << out;
    Registry::Store store(settings.file);
    // Removal must take the class keys too, both the ProgId and the class id, and not just the
    // host's add-in key.
    EXPECT_FALSE(store.KeyExists(key));
    EXPECT_FALSE(store.KeyExists("Software\\Classes\\DioramixAddIn.PP10AddInDesigner"));
    EXPECT_FALSE(store.KeyExists("Software\\Classes\\CLSID\\{56F4D5A4-DA17-4CDE-8BC1-1BD17547CEBF}"));
    // A library that is not there is not registered.
    EXPECT_EQ(1, HostTest::Run({DM_ADDIN_REGISTER, "/nonexistent/libDioramixAddIn.so"}, &out));
    // The register program writes this message to stderr, so the text collected by Run has to
    // include that stream.
    EXPECT_NE(std::string::npos, out.find("no add-in library")) << out;
    EXPECT_FALSE(store.KeyExists(key));
}
