// Every scene and level file of the built pack read through the engine's
// own readers (NULL driver): not one of its numbers is refused as out of
// range, so the readers' ranges never leave out a shipped element.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/level/level_manager.h"
#include "engine/platform/message_box.h"
#include "support/null_video.h"

namespace {

// The pack's XML files that hold scenes and levels (the language file
// holds neither).
std::vector<std::string> SceneFiles(irr::io::IFileArchive* pack) {
  std::vector<std::string> files;
  const irr::io::IFileList* list = pack->getFileList();
  for (irr::u32 i = 0; i < list->getFileCount(); ++i) {
    if (list->isDirectory(i)) continue;
    const std::string name = list->getFullFileName(i).c_str();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 &&
        name.find("lang.xml") == std::string::npos)
      files.push_back(name);
  }
  return files;
}

TEST(PackNumbers, EveryShippedSceneAndLevelKeepsItsNumbersInRange) {
  bv::test::NullVideo video;
  ASSERT_NE(video.driver(), nullptr);
  irr::io::IFileSystem* files = video.device()->getFileSystem();
  const std::string packPath = std::string(QV_BUILD_DIR) + "/data/data.pk";
  ASSERT_TRUE(files->addFileArchive(packPath.c_str(), true, false, irr::io::EFAT_ZIP))
      << "cannot mount " << packPath;
  const std::vector<std::string> scenes =
      SceneFiles(files->getFileArchive(files->getFileArchiveCount() - 1));
  ASSERT_NE(std::find(scenes.begin(), scenes.end(), "global.xml"), scenes.end());
  ASSERT_NE(std::find(scenes.begin(), scenes.end(), "swap1.xml"), scenes.end());
  int levelsRead = 0;
  for (const std::string& file : scenes) {
    SCOPED_TRACE(file);
    BvLevelManager manager(nullptr, true);
    bv::ClearShownMessages();
    ASSERT_TRUE(manager.LoadScene(file.c_str()));
    for (int level = 0; manager.LoadLevel(level, file.c_str(), false); ++level) ++levelsRead;
    for (const bv::ShownMessage& m : bv::ShownMessages())
      EXPECT_EQ(m.text.find("Number out of range"), std::string::npos) << m.text;
  }
  EXPECT_GT(levelsRead, int(scenes.size())) << "the files' levels were read too";
}

}  // namespace
