#pragma once
// PictureDecoder: PNG files decoded on a worker thread into A8R8G8B8 rows,
// so that a picture wanted now is ready a frame or two later without its
// decoding on the main thread. The main thread reads the file's bytes (the
// pack is not safe to read from two threads), hands them over, and takes
// the decoded pictures back when it is ready to upload them.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/image_file_check.h"

namespace bv {

struct DecodedPicture {
  // The name the picture was asked for under.
  std::string name;
  bool decoded = false;
  int width = 0;
  int height = 0;
  // A8R8G8B8 texels (B, G, R, A bytes), rows tightly packed, top row first.
  std::vector<uint32_t> texels;
  // Every texel's alpha is 255.
  bool opaque = false;
};

// Decodes a whole PNG file held in memory; false (and no texels) for
// anything else, a damaged file, or a picture wider or taller than largest
// (never more than kLargestPictureSide a side, whatever largest says): the
// same limit the image check puts on the file before.
bool DecodePng(const std::vector<uint8_t>& file, const PictureSize& largest,
               DecodedPicture* picture);

class PictureDecoder {
 public:
  PictureDecoder() = default;
  // Waits for the picture being decoded; the others are dropped.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues file (a PNG's bytes) for decoding under name, no larger than
  // largest. The worker thread starts with the first picture; false when
  // the system refused it (then and for every later picture): the caller
  // loads the picture the ordinary way. A picture whose decoding failed
  // (memory for its texels, say) comes back not decoded.
  bool Decode(const std::string& name, std::vector<uint8_t> file, const PictureSize& largest);
  // The pictures decoded since the last call, in the order asked for.
  std::vector<DecodedPicture> TakeDecoded();
  // Drops every picture queued or decoded and not yet taken, and the one
  // being decoded once it is done (whoever asked for them no longer wants
  // them): none is decoded or kept for nothing.
  void Cancel();
  // Blocks until every queued picture is decoded.
  void WaitUntilIdle();

 private:
  struct Job {
    std::string name;
    std::vector<uint8_t> file;
    PictureSize largest;
  };
  void Work();

  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::condition_variable m_Idle;
  std::deque<Job> m_Jobs;
  std::vector<DecodedPicture> m_Done;
  // Counts Cancel calls: a picture decoded for an earlier count is dropped.
  unsigned m_Generation = 0;
  bool m_Working = false;
  bool m_Stopping = false;
  // The system refused the worker thread: nothing is queued any more.
  bool m_Refused = false;
  std::thread m_Thread;
};

}  // namespace bv
