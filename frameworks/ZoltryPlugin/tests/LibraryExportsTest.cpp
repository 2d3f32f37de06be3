// What the shared library offers a hosting extension: loaded as an extension loads it, it
// resolves its C entry points and the C++ interface of the processor, the editor facade,
// the host object with its listener interface, the log, the shared container and the
// effect tables; the code it carries of the rest of the system stays inside.

#include <gtest/gtest.h>

#include <dlfcn.h>

#ifdef ZOLTRY_PLUGIN_LIBRARY

TEST(ZoltryLibraryExports, AHostingExtensionResolvesTheFrameworkInterface) {
    void* library = dlopen(ZOLTRY_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const char* const exported[] = {
        "ZoltryPluginCreate",
        "ZoltryPluginLoadCombination",
        "_ZN6velmar8q9plugin8Q9PluginC1Ef",                      // Q9Plugin(float)
        "_ZNK6velmar8q9plugin8Q9Plugin13getZoltryHostEv",        // Q9Plugin::getZoltryHost
        "_ZTVN6velmar8q9plugin8Q9PluginE",                       // its vtable
        "_ZNK6velmar8q9plugin10ZoltryHost17GetNumProgsInBankEi", // the facade
        "_ZN6velmar8q9plugin10ZoltryHost11LoadProgramEiiib",     //
        "_ZN6velmar5q9app7CQ9Host8SetPanicEv",                   // the host object
        "_ZN6velmar5q9app7CQ9Host11LoadProgramEiiib",            //
        "_ZTVN6velmar5q9app7CQ9HostE",                           //
        "_ZTIN6velmar5q9app7CQ9HostE",                           //
        // The listener interface is all inline, so whether its type information is emitted
        // at all depends on the optimiser; its registration is what a host needs.
        "_ZN8CQHSHost11AddListenerEP16CQHSHostListener", // listeners
        "_ZN6velmar5q9lib3Log11PrintFormatEPKcz",                // the log
        "_ZN6velmar5q9lib3Log5PrintEPKc",                        //
        "_ZN23BastelAppGroupContainerC1ESt8optionalINSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEE",
        "_ZN6velmar5q9app5CQ9fx17sm_aParamSettingsE",   // effect tables
        "_ZN6velmar5q9app8CQ9fxDsp16sm_mRamConstantsE", //
        "_ZN6velmar5q9app8CQ9fxDsp16sm_afPanMixTableE", //
    };
    for (const char* name : exported)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // The plug-in base classes it carries are its own.
    EXPECT_EQ(dlsym(library, "_ZN11AudioEffect10getProgramEv"), nullptr);
    dlclose(library);
}

#endif
