// The README's command for starting the game, run for real on a copy of the checkout: it builds the game and
// nothing else (the tests, the benchmark and the soak are left to the scripts that run them), then starts it.
// With no display the game ends at once with GLFW's message, which shows that it was the game that ran.

#include "support/GameEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int run(const std::string& command) {
	int status = std::system(command.c_str());
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Executable regular files below a folder (relative paths); none when the folder is missing.
std::vector<std::string> executablesIn(const fs::path& folder) {
	std::vector<std::string> found;
	if(!fs::is_directory(folder)) {
		return found;
	}
	for(const auto& entry : fs::recursive_directory_iterator(folder)) {
		if(entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none) {
			found.push_back(fs::relative(entry.path(), folder).string());
		}
	}
	return found;
}

TEST(PlayScriptTest, buildsOnlyTheGameAndStartsIt) {
	TempDir temp;
	const std::string checkout = temp.path() + "/checkout";
	fs::create_directory(checkout);
	// The sources as a new clone has them: no build folders, no data written by earlier runs.
	ASSERT_EQ(run("tar -C '" + GameEngine::sourceDir() +
	              "' --exclude=./build --exclude='./build-*' --exclude=./data --exclude=./.git -cf - . | tar -C '" +
	              checkout + "' -xf -"),
	          0);

	const int status = run("env -u DISPLAY bash '" + checkout + "/scripts/play.sh' >play.out 2>play.err");

	const std::string errors = TempDir::readFile("play.err");
	EXPECT_EQ(status, 1) << errors;
	const std::string gameMessage = "X11: The DISPLAY environment variable is missing\n";
	EXPECT_TRUE(errors.size() >= gameMessage.size() &&
	            errors.compare(errors.size() - gameMessage.size(), gameMessage.size(), gameMessage) == 0)
	    << errors;
	EXPECT_TRUE(fs::is_regular_file(checkout + "/build/driftwing"));
	EXPECT_EQ(executablesIn(checkout + "/build/tests"), std::vector<std::string>{});
	EXPECT_EQ(executablesIn(checkout + "/build/bench"), std::vector<std::string>{});
}

} // namespace
