// Test entry shared by every test executable.

#include <gtest/gtest.h>

#include <dlfcn.h>

int main(int argc, char** argv) {
	// Mesa's software driver is unloaded at exit and leaves its own allocations unreachable, which
	// LeakSanitizer would report as ours. Keeping it loaded for the whole process avoids that.
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
	::testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
