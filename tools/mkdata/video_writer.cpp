#include "mkdata/video_writer.h"

#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "mkdata/bytes.h"
#include "mkdata/data_folder.h"

namespace mkdata {

bool WriteVideoClip(const std::filesystem::path& path, int width, int height, int frames, int fps,
                    std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + ": " + path.string();
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "nut", path.string().c_str()) < 0 || !out)
    return fail("cannot make the video container");
  bool ok = false;
  AVStream* stream = avformat_new_stream(out, nullptr);
  AVPacket* packet = av_packet_alloc();
  const int frameBytes = width * height * 3;
  if (stream && packet) {
    stream->time_base = AVRational{1, fps};
    AVCodecParameters* par = stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = AV_CODEC_ID_RAWVIDEO;
    par->codec_tag = 0;
    par->format = AV_PIX_FMT_BGR24;
    par->width = width;
    par->height = height;
    if (avio_open(&out->pb, path.string().c_str(), AVIO_FLAG_WRITE) >= 0) {
      ok = avformat_write_header(out, nullptr) >= 0;
      for (int i = 0; ok && i < frames; ++i) {
        if (av_new_packet(packet, frameBytes) < 0) {
          ok = false;
          break;
        }
        uint8_t* p = packet->data;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x, p += 3) {
            const bool bar =
                y >= height / 2 - 2 && y < height / 2 + 2 && x <= (i + 1) * width / frames;
            p[0] = bar ? 255 : static_cast<uint8_t>(160 - 10 * (i % 8));  // blue
            p[1] = bar ? 255 : static_cast<uint8_t>(40 + 20 * (i % 8));   // green
            p[2] = bar ? 255 : 30;                                        // red
          }
        packet->stream_index = stream->index;
        packet->pts = packet->dts = av_rescale_q(i, AVRational{1, fps}, stream->time_base);
        packet->duration = av_rescale_q(1, AVRational{1, fps}, stream->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        ok = av_interleaved_write_frame(out, packet) >= 0;
      }
      if (ok) ok = av_write_trailer(out) >= 0;
      avio_closep(&out->pb);
    }
  }
  av_packet_free(&packet);
  avformat_free_context(out);
  return ok || fail("cannot write the video clip");
}

bool WriteVideosStage(DataFolder& folder, std::string* error) {
  return WriteVideoClip(HostPath(folder.root, "data\\videos\\test.sgv"), 64, 48, 12, 12, error);
}

}  // namespace mkdata
