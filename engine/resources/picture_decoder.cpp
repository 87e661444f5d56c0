#include "engine/resources/picture_decoder.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/platform/worker_thread.h"

namespace bv {

bool DecodePng(const std::vector<uint8_t>& file, const PictureSize& largest,
               DecodedPicture* picture) {
  picture->decoded = false;
  picture->texels.clear();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (file.empty() || !png_image_begin_read_from_memory(&image, file.data(), file.size()))
    return false;
  // Blue, green, red, alpha in memory: Irrlicht's A8R8G8B8 on this machine.
  image.format = PNG_FORMAT_BGRA;
  const png_uint_32 widest = std::min<png_uint_32>(largest.width, kLargestPictureSide);
  const png_uint_32 tallest = std::min<png_uint_32>(largest.height, kLargestPictureSide);
  if (image.width == 0 || image.height == 0 || image.width > widest || image.height > tallest) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint32_t> texels(size_t(image.width) * image.height);
  // In components (bytes here), not texels; rows top first.
  const png_int_32 stride = png_int_32(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, texels.data(), stride, nullptr)) {
    png_image_free(&image);
    return false;
  }
  bool opaque = true;
  for (uint32_t texel : texels) {
    if ((texel >> 24) != 0xFF) {
      opaque = false;
      break;
    }
  }
  picture->width = int(image.width);
  picture->height = int(image.height);
  picture->texels = std::move(texels);
  picture->opaque = opaque;
  picture->decoded = true;
  return true;
}

PictureDecoder::~PictureDecoder() {
  if (!m_Thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stopping = true;
    m_Jobs.clear();
  }
  m_Wake.notify_all();
  m_Thread.join();
}

bool PictureDecoder::Decode(const std::string& name, std::vector<uint8_t> file,
                            const PictureSize& largest) {
  // Started with the first picture, in the middle of a frame.
  if (!m_Thread.joinable() && !m_Refused)
    m_Refused = !StartWorkerThread(m_Thread, [this] { Work(); });
  if (m_Refused) return false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Jobs.push_back(Job{name, std::move(file), largest});
  }
  m_Wake.notify_one();
  return true;
}

std::vector<DecodedPicture> PictureDecoder::TakeDecoded() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return std::exchange(m_Done, {});
}

void PictureDecoder::Cancel() {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Jobs.clear();
    m_Done.clear();
    ++m_Generation;
  }
  m_Idle.notify_all();
}

void PictureDecoder::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_Working; });
}

void PictureDecoder::Work() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  for (;;) {
    m_Wake.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
    if (m_Stopping) return;
    Job job = std::move(m_Jobs.front());
    m_Jobs.pop_front();
    const unsigned generation = m_Generation;
    m_Working = true;
    lock.unlock();
    DecodedPicture picture;
    picture.name = std::move(job.name);
    // Thrown (no memory for the texels): handed back not decoded, and the
    // caller loads it the ordinary way.
    if (!RunWorkerJob([&] { DecodePng(job.file, job.largest, &picture); }))
      picture.decoded = false;
    std::vector<uint8_t>().swap(job.file);
    lock.lock();
    // A picture cancelled while it was decoded is dropped; one that cannot
    // be handed over (no memory) is lost, and its drawing loads it the
    // ordinary way.
    if (generation == m_Generation) {
      try {
        m_Done.push_back(std::move(picture));
      } catch (...) {
      }
    }
    m_Working = false;
    if (m_Jobs.empty()) m_Idle.notify_all();
  }
}

}  // namespace bv
