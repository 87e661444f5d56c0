// Pictures decoded off the main thread hold the texels Irrlicht's own PNG
// loader gives (the ordinary texture's), for every kind of PNG the content
// may use; damaged files and pictures over the size limit decode to
// nothing. The worker survives what its jobs throw and a system that
// refuses it a thread, and a cancel leaves nothing decoded for nothing.
#include "engine/resources/picture_decoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/worker_thread.h"
#include "support/null_video.h"

namespace {

// No limit of the caller's own.
constexpr bv::PictureSize kAnySize{1u << 30, 1u << 30};

// A w by h PNG of the given libpng format with a pattern of colours and
// alphas, as the content's generators may write it.
std::vector<uint8_t> MakePng(png_uint_32 format, int w, int h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 37 + y * 3);
      p[1] = uint8_t(y * 53);
      p[2] = uint8_t((x ^ y) * 29);
      p[3] = uint8_t((x + y) % 3 == 0 ? 255 : (x * 20 + y * 7) % 256);
    }
  // Written from RGBA in the wanted format (libpng converts).
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = image.width;
  out.height = image.height;
  out.format = format;
  std::vector<uint8_t> converted(PNG_IMAGE_SIZE(out));
  png_image reread{};
  reread.version = PNG_IMAGE_VERSION;
  png_alloc_size_t size = 0;
  png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> file(size);
  png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr);
  if (format == PNG_FORMAT_RGBA) return file;
  // Read back in the narrower format, then written in it.
  png_image_begin_read_from_memory(&reread, file.data(), file.size());
  reread.format = format;
  png_image_finish_read(&reread, nullptr, converted.data(), 0, nullptr);
  out.format = format;
  size = 0;
  png_image_write_get_memory_size(out, size, 0, converted.data(), 0, nullptr);
  std::vector<uint8_t> narrow(size);
  png_image_write_to_memory(&out, narrow.data(), &size, 0, converted.data(), 0, nullptr);
  return narrow;
}

// Irrlicht's decoding of the same bytes as A8R8G8B8, top row first.
std::vector<uint32_t> IrrlichtTexels(irr::video::IVideoDriver* driver,
                                     irr::io::IFileSystem* files,
                                     std::vector<uint8_t>& bytes, int* w, int* h) {
  irr::io::IReadFile* read =
      files->createMemoryReadFile(bytes.data(), irr::s32(bytes.size()), "picture.png", false);
  irr::video::IImage* image = driver->createImageFromFile(read);
  read->drop();
  std::vector<uint32_t> texels;
  if (!image) return texels;
  *w = int(image->getDimension().Width);
  *h = int(image->getDimension().Height);
  for (int y = 0; y < *h; ++y)
    for (int x = 0; x < *w; ++x) texels.push_back(image->getPixel(x, y).color);
  image->drop();
  return texels;
}

TEST(PictureDecoder, TexelsAreIrrlichtsForEveryKindOfPng) {
  bv::test::NullVideo video;
  ASSERT_NE(video.driver(), nullptr);
  struct Kind {
    const char* what;
    png_uint_32 format;
  };
  const Kind kinds[] = {{"RGBA", PNG_FORMAT_RGBA},
                        {"RGB", PNG_FORMAT_RGB},
                        {"grey", PNG_FORMAT_GRAY},
                        {"grey with alpha", PNG_FORMAT_GA}};
  for (const Kind& kind : kinds) {
    std::vector<uint8_t> file = MakePng(kind.format, 13, 7);
    ASSERT_FALSE(file.empty()) << kind.what;
    int w = 0, h = 0;
    const std::vector<uint32_t> expected =
        IrrlichtTexels(video.driver(), video.device()->getFileSystem(), file, &w, &h);
    ASSERT_EQ(expected.size(), size_t(13 * 7)) << kind.what;
    bv::DecodedPicture top;
    ASSERT_TRUE(bv::DecodePng(file, kAnySize, &top)) << kind.what;
    ASSERT_EQ(top.width, w);
    ASSERT_EQ(top.height, h);
    EXPECT_EQ(top.texels, expected) << kind.what << ": top row first, as Irrlicht's";
    bool opaque = true;
    for (uint32_t t : expected) opaque = opaque && (t >> 24) == 0xFF;
    EXPECT_EQ(top.opaque, opaque) << kind.what;
  }
}

// The decoder keeps the limit the image check before it keeps, whoever
// calls it: the caller's largest picture, and never more than the longest
// side the game takes from a file.
TEST(PictureDecoder, APictureOverTheSizeLimitDecodesToNothing) {
  struct Case {
    const char* what;
    int width, height;
    bv::PictureSize largest;
    bool decoded;
  };
  const Case cases[] = {
      {"within the limit", 13, 7, {13, 7}, true},
      {"one column too wide", 13, 7, {12, 100}, false},
      {"one row too tall", 13, 7, {100, 6}, false},
      {"longer than any picture the game takes", int(bv::kLargestPictureSide) + 1, 1, kAnySize,
       false},
      {"the longest side the game takes", int(bv::kLargestPictureSide), 1, kAnySize, true},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> file = MakePng(PNG_FORMAT_RGB, c.width, c.height);
    ASSERT_FALSE(file.empty()) << c.what;
    bv::DecodedPicture picture;
    EXPECT_EQ(bv::DecodePng(file, c.largest, &picture), c.decoded) << c.what;
    EXPECT_EQ(picture.decoded, c.decoded) << c.what;
    EXPECT_EQ(picture.texels.empty(), !c.decoded) << c.what;
  }
}

TEST(PictureDecoder, TheWorkerDecodesInOrderAndRefusesDamage) {
  std::vector<uint8_t> good = MakePng(PNG_FORMAT_RGB, 4, 3);
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
  bv::PictureDecoder decoder;
  ASSERT_TRUE(decoder.Decode("good", good, kAnySize));
  ASSERT_TRUE(decoder.Decode("cut", cut, kAnySize));
  ASSERT_TRUE(decoder.Decode("empty", {}, kAnySize));
  decoder.WaitUntilIdle();
  const std::vector<bv::DecodedPicture> done = decoder.TakeDecoded();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0].name, "good");
  EXPECT_TRUE(done[0].decoded);
  EXPECT_EQ(done[0].width, 4);
  EXPECT_TRUE(done[0].opaque);
  EXPECT_EQ(done[1].name, "cut");
  EXPECT_FALSE(done[1].decoded);
  EXPECT_TRUE(done[1].texels.empty());
  EXPECT_FALSE(done[2].decoded);
  EXPECT_TRUE(decoder.TakeDecoded().empty()) << "each picture is handed over once";
}

// Puts every worker fault and hook back as it was.
class WorkerFaults : public ::testing::Test {
 protected:
  void TearDown() override {
    bv::SetWorkerFaultForTesting(bv::WorkerFault::kNone);
    bv::SetWorkerJobHookForTesting(nullptr);
  }
};

// Throws on the first job only, as a decoding that ran out of memory.
std::atomic<int> g_jobsSeen{0};
void ThrowOnTheFirstJob() {
  if (g_jobsSeen++ == 0) throw std::bad_alloc();
}

TEST_F(WorkerFaults, AJobThatThrowsComesBackNotDecodedAndTheWorkerGoesOn) {
  g_jobsSeen = 0;
  bv::SetWorkerJobHookForTesting(ThrowOnTheFirstJob);
  const std::vector<uint8_t> file = MakePng(PNG_FORMAT_RGBA, 5, 5);
  bv::PictureDecoder decoder;
  ASSERT_TRUE(decoder.Decode("thrown", file, kAnySize));
  ASSERT_TRUE(decoder.Decode("next", file, kAnySize));
  decoder.WaitUntilIdle();
  const std::vector<bv::DecodedPicture> done = decoder.TakeDecoded();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].name, "thrown");
  EXPECT_FALSE(done[0].decoded) << "handed back for the ordinary load";
  EXPECT_TRUE(done[0].texels.empty());
  EXPECT_EQ(done[1].name, "next");
  EXPECT_TRUE(done[1].decoded);
}

TEST_F(WorkerFaults, AThreadRefusedIsToldAndNothingWaitsForIt) {
  bv::SetWorkerFaultForTesting(bv::WorkerFault::kRefuseThreads);
  const std::vector<uint8_t> file = MakePng(PNG_FORMAT_RGB, 4, 4);
  bv::PictureDecoder decoder;
  EXPECT_FALSE(decoder.Decode("first", file, kAnySize)) << "the caller loads it itself";
  bv::SetWorkerFaultForTesting(bv::WorkerFault::kNone);
  EXPECT_FALSE(decoder.Decode("later", file, kAnySize)) << "no second try in mid-frame";
  decoder.WaitUntilIdle();
  EXPECT_TRUE(decoder.TakeDecoded().empty());
}

// Holds the worker in its first job until opened; counts the jobs begun.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  int begun = 0;
  bool open = false;
  // Whether a job has begun within a generous time (a hang guard only).
  bool WaitForFirstJob() {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [&] { return begun >= 1; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  int Begun() {
    std::lock_guard<std::mutex> lock(mutex);
    return begun;
  }
};
// Opens the gate when the test ends, however it ends, before the decoder
// that waits on it is destroyed.
struct OpenOnExit {
  Gate& gate;
  ~OpenOnExit() { gate.Open(); }
};
Gate* g_gate = nullptr;
void WaitAtTheGate() {
  std::unique_lock<std::mutex> lock(g_gate->mutex);
  ++g_gate->begun;
  g_gate->changed.notify_all();
  g_gate->changed.wait(lock, [] { return g_gate->open; });
}

TEST_F(WorkerFaults, ACancelDecodesNothingMoreAndKeepsNothing) {
  Gate gate;
  g_gate = &gate;
  bv::SetWorkerJobHookForTesting(WaitAtTheGate);
  const std::vector<uint8_t> file = MakePng(PNG_FORMAT_RGBA, 64, 64);
  bv::PictureDecoder decoder;
  OpenOnExit opener{gate};
  for (const char* name : {"a1", "a2", "a3", "a4"}) ASSERT_TRUE(decoder.Decode(name, file, kAnySize));
  ASSERT_TRUE(gate.WaitForFirstJob());
  // The asker went away while a1 was being decoded and the rest queued.
  decoder.Cancel();
  ASSERT_TRUE(decoder.Decode("b", file, kAnySize));
  gate.Open();
  decoder.WaitUntilIdle();
  const std::vector<bv::DecodedPicture> done = decoder.TakeDecoded();
  ASSERT_EQ(done.size(), 1u) << "only the picture asked for after the cancel is kept";
  EXPECT_EQ(done[0].name, "b");
  EXPECT_EQ(gate.Begun(), 2) << "b waited for a1 alone, the one already begun";
}

}  // namespace
