// The product's services, as the application wires them into the context.
#include "Server/app/ProductServices.h"

#include "Server/editor/states/ReadyState.h"
#include "Server/model/Scene.h"
#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

using DmControl::Context;

namespace {

// Installs the product's services, lets the context build itself from them and checks that the
// ready state, document scene, user options and reporter are there, and that Reset brings back a
// ready state. The registry and data folders are redirected before anything is built.
TEST(ContextProductTest, BuildsTheEditorsServicesAndResets) {
    ScratchFolder scratch;
    scratch.SetEnv("DIORAMIX_REGISTRY", scratch.Folder() + "registry.json");
    scratch.SetEnv("XDG_DATA_HOME", scratch.Folder() + "data");
    // An instance left by an earlier test would otherwise be returned by Instance() below.
    Context::DestroyInstance();
    DmControl::InstallProductServices();
    Context::SetServicesMaker(nullptr);

    Context& context = Context::Instance();
    EXPECT_NE(dynamic_cast<DmView::ReadyState*>(context.GetState()), nullptr);
    EXPECT_TRUE(context.GetScene()->IsDocumentScene());
    EXPECT_NE(context.GetUserOptions(), nullptr);
    EXPECT_NE(context.GetReporter(), nullptr);
    context.Reset();
    EXPECT_NE(dynamic_cast<DmView::ReadyState*>(context.GetState()), nullptr);
    Context::DestroyInstance();
}

} // namespace
