#pragma once
// A presentation host process with a copy of the test deck, and the
// product's services in this process, with a registry of the test's own.
#include "Server/app/ProductServices.h"
#include "Server/link/tests/LinkHostSupport.h"
#include "Server/model/Context.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace AppTest {

struct ProductHostFixture : LinkTest::HostDeckFixture {
    std::optional<HostTest::HostProcess> host;

    void SetUp() override {
        HostDeckFixture::SetUp();
        if (const char* registry = std::getenv("DIORAMIX_REGISTRY"))
            savedRegistry_ = registry;
        setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
        DmControl::InstallProductServices();
        DmControl::Context::SetServicesMaker(nullptr);
        host.emplace(std::vector<std::string>{deck.string()});
        ASSERT_FALSE(App().IsEmpty());
    }
    void TearDown() override {
        DmControl::Context::DestroyInstance();
        host.reset();
        if (savedRegistry_)
            setenv("DIORAMIX_REGISTRY", savedRegistry_->c_str(), 1);
        else
            unsetenv("DIORAMIX_REGISTRY");
        HostDeckFixture::TearDown();
    }

private:
    std::optional<std::string> savedRegistry_;
};

} // namespace AppTest
