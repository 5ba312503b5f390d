// Whole-file reading, the existence test and file creation, on small real files in a temporary folder.

#include "core/FileUtils.h"

#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class FileUtilsTest : public ::testing::Test {
protected:
	TempDir temp;
	LogCapture log;
};

TEST_F(FileUtilsTest, readFileReturnsTheBytesUnchangedAndReportsOpenAndRead) {
	// Line ends of both kinds, a NUL, a tab, UTF-8 and no final line end must all come back as written.
	const std::string bytes =
	    std::string("first line\r\nsecond\tline\n\xC3\xA9t\xC3\xA9\n") + std::string(1, '\0') + "after nul";
	TempDir::writeFile("sample.txt", bytes);

	EXPECT_EQ(FileUtils::readFile("sample.txt"), bytes);
	EXPECT_EQ(log.infos(), (Texts{"File \"sample.txt\" opened for reading.", "File \"sample.txt\" read."}));
	EXPECT_TRUE(log.errors().empty());
}

TEST_F(FileUtilsTest, readFileOfMissingFileIsEmptyWithAnError) {
	EXPECT_EQ(FileUtils::readFile("missing.txt"), "");
	EXPECT_EQ(log.errors(), (Texts{"File \"missing.txt\" could not be opened for reading."}));
	EXPECT_TRUE(log.infos().empty());
}

TEST_F(FileUtilsTest, readFileOfEmptyFileIsEmptyWithoutAnError) {
	TempDir::writeFile("empty.txt", "");

	EXPECT_EQ(FileUtils::readFile("empty.txt"), "");
	EXPECT_TRUE(log.errors().empty());
	EXPECT_EQ(log.infos(), (Texts{"File \"empty.txt\" opened for reading.", "File \"empty.txt\" read."}));
}

TEST_F(FileUtilsTest, fileExistsOnlyForFilesThatCanBeOpened) {
	TempDir::writeFile("present.txt", "x");
	TempDir::writeFile("empty.txt", "");

	EXPECT_TRUE(FileUtils::fileExists("present.txt"));
	EXPECT_TRUE(FileUtils::fileExists("empty.txt"));
	EXPECT_FALSE(FileUtils::fileExists("absent.txt"));
	EXPECT_FALSE(FileUtils::fileExists("no-folder/absent.txt"));
	EXPECT_TRUE(log.messages.empty());
}

TEST_F(FileUtilsTest, createFileIfNotExistsMakesAnEmptyFile) {
	EXPECT_TRUE(FileUtils::createFileIfNotExists("new.json"));

	EXPECT_TRUE(std::filesystem::is_regular_file("new.json"));
	EXPECT_EQ(std::filesystem::file_size("new.json"), 0u);
	EXPECT_TRUE(log.errors().empty());
}

TEST_F(FileUtilsTest, createFileIfNotExistsKeepsAnExistingFile) {
	const std::string content = "{\n\t\"keep\" : true\n}\n";
	TempDir::writeFile("existing.json", content);

	EXPECT_TRUE(FileUtils::createFileIfNotExists("existing.json"));

	EXPECT_EQ(TempDir::readFile("existing.json"), content);
	EXPECT_TRUE(log.errors().empty());
}

TEST_F(FileUtilsTest, createFileIfNotExistsInMissingFolderFailsWithAnError) {
	EXPECT_FALSE(FileUtils::createFileIfNotExists("no-folder/new.json"));

	EXPECT_EQ(log.errors(), (Texts{"File \"no-folder/new.json\" could not be created."}));
	EXPECT_FALSE(std::filesystem::exists("no-folder"));
}

// Text nested deeper than the reader's stack limit (1000) is refused like a syntax error, not thrown, and
// nothing of what was read before the refusal is kept.
TEST_F(FileUtilsTest, parseJsonRefusesTextNestedTooDeep) {
	Json::Value value;
	std::string errors;
	EXPECT_TRUE(FileUtils::parseJson("{\"a\": " + nestedArrays(900) + "}", &value, &errors)) << errors;

	value = Json::Value(7);
	errors.clear();
	EXPECT_FALSE(FileUtils::parseJson("{\"a\": 1, \"b\": " + nestedArrays(1001) + "}", &value, &errors));
	EXPECT_EQ(errors, TOO_DEEP_ERROR);
	EXPECT_TRUE(value.isNull());
	EXPECT_TRUE(log.messages.empty());
}

} // namespace
