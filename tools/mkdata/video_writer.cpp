/*
 * Generates a test clip through the FFmpeg muxer, with the pictures and the tone computed on the
 * fly. One packet object carries each video frame and then the slice of tone that plays during it,
 * so both tracks advance together. Header, packets and trailer must be written in that order, and
 * a failure at any step skips the rest but still releases the container.
 */
#include "mkdata/video_writer.h"

#include <cmath>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "mkdata/bytes.h"
#include "mkdata/data_folder.h"

namespace mkdata {

namespace {

// One video frame's share of the tone, starting at sample `first`, as a PCM packet.
bool ToneSamples(AVPacket* packet, int64_t first, int count, int toneHz) {
  // Two bytes for each mono 16-bit sample.
  if (av_new_packet(packet, count * 2) < 0) return false;
  constexpr double kTwoPi = 6.283185307179586;
  for (int i = 0; i < count; ++i) {
    // Time counts from the start of the clip, not of the packet, so the sine runs on without a
    // phase jump between packets.
    const double t = static_cast<double>(first + i) / kClipToneRate;
    const auto v =
        static_cast<int16_t>(std::lround(kClipToneAmplitude * std::sin(kTwoPi * toneHz * t)));
    // Low byte first, as PCM_S16LE demands on any host.
    packet->data[2 * i] = static_cast<uint8_t>(v & 0xFF);
    packet->data[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  return true;
}

}  // namespace

bool WriteVideoClip(const std::filesystem::path& path, int width, int height, int frames, int fps,
                    std::string* error, int toneHz) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + ": " + path.string();
    return false;
  };
  // The error code is dropped on purpose: if the folder is missing, opening the file below fails
  // and reports it.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "nut", path.string().c_str()) < 0 || !out)
    return fail("cannot make the video container");
  bool ok = false;
  AVStream* stream = avformat_new_stream(out, nullptr);
  AVPacket* packet = av_packet_alloc();
  // BGR24 takes three bytes a pixel, with no padding between rows.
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
  }
  AVStream* sound = nullptr;
  if (stream && packet && toneHz > 0) {
    sound = avformat_new_stream(out, nullptr);
    if (sound) {
      sound->time_base = AVRational{1, kClipToneRate};
      AVCodecParameters* par = sound->codecpar;
      par->codec_type = AVMEDIA_TYPE_AUDIO;
      par->codec_id = AV_CODEC_ID_PCM_S16LE;
      par->codec_tag = 0;
      par->format = AV_SAMPLE_FMT_S16;
      par->sample_rate = kClipToneRate;
      par->ch_layout = AV_CHANNEL_LAYOUT_MONO;
      par->bits_per_coded_sample = 16;
      par->block_align = 2;
    }
  }
  // A requested tone whose stream could not be made counts as failure, so no silent clip is
  // written in its place.
  if (stream && packet && (sound || toneHz <= 0)) {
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
            // The bar is four rows high at mid-height. For 64 x 48 and 12 frames, it covers rows
            // 22 to 25, up to x = 5 in frame 0 and the full width in frame 11.
            const bool bar =
                y >= height / 2 - 2 && y < height / 2 + 2 && x <= (i + 1) * width / frames;
            // The background cycles every 8 frames: blue falls from 160 to 90 while green rises
            // from 40 to 180.
            p[0] = bar ? 255 : static_cast<uint8_t>(160 - 10 * (i % 8));  // blue
            p[1] = bar ? 255 : static_cast<uint8_t>(40 + 20 * (i % 8));   // green
            p[2] = bar ? 255 : 30;                                        // red
          }
        packet->stream_index = stream->index;
        // Writing the header may change a stream's time base, so timestamps are converted to the
        // one now in force.
        packet->pts = packet->dts = av_rescale_q(i, AVRational{1, fps}, stream->time_base);
        packet->duration = av_rescale_q(1, AVRational{1, fps}, stream->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        ok = av_interleaved_write_frame(out, packet) >= 0;
        // After a failed write this reaches the loop test, which ends the loop.
        if (!ok || !sound) continue;
        // The tone samples that play during frame i.
        const int64_t first = static_cast<int64_t>(i) * kClipToneRate / fps;
        // Each end is computed like the next start, so rounding leaves no gap or overlap: at 12
        // fps the slices are 0 to 666, 666 to 1333 and 1333 to 2000.
        const int64_t end = static_cast<int64_t>(i + 1) * kClipToneRate / fps;
        if (!ToneSamples(packet, first, static_cast<int>(end - first), toneHz)) {
          ok = false;
          break;
        }
        packet->stream_index = sound->index;
        packet->pts = packet->dts =
            av_rescale_q(first, AVRational{1, kClipToneRate}, sound->time_base);
        packet->duration = end - first;
        packet->flags |= AV_PKT_FLAG_KEY;
        ok = av_interleaved_write_frame(out, packet) >= 0;
      }
      if (ok) ok = av_write_trailer(out) >= 0;
      avio_closep(&out->pb);
    }
  }
  av_packet_free(&packet);
  avformat_free_context(out);
  // fail returns false, so the message is set only when something went wrong.
  return ok || fail("cannot write the video clip");
}

// Twelve frames at 12 fps give one second of video with a 440 Hz tone.
bool WriteVideosStage(DataFolder& folder, std::string* error) {
  return WriteVideoClip(HostPath(folder.root, "data\\videos\\test.sgv"), 64, 48, 12, 12, error,
                        440);
}

}  // namespace mkdata
