#include "platform/media/video_ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

struct FormatDeleter {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleDeleter {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

class FfmpegStream : public VideoStream {
 public:
  bool Open(const std::string& path, std::string* error) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail(error, "cannot open " + path + ": " + AvError(rc));
    format_.reset(raw);
    if ((rc = avformat_find_stream_info(raw, nullptr)) < 0)
      return Fail(error, "no stream information: " + AvError(rc));
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return Fail(error, "no video stream");
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) return Fail(error, "out of memory");
    avcodec_parameters_to_context(codec_.get(), raw->streams[stream_]->codecpar);
    if ((rc = avcodec_open2(codec_.get(), codec, nullptr)) < 0)
      return Fail(error, "cannot open the decoder: " + AvError(rc));
    width = codec_->width;
    height = codec_->height;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
      return Fail(error, "bad video size");
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) return Fail(error, "out of memory");
    timeBase_ = raw->streams[stream_]->time_base;
    return true;
  }

  bool NextFrame(uint16_t* pixels, int pitch, bool is565, int64_t* dueMs) override {
    if (!Decode()) return false;
    if (frame_->width != width || frame_->height != height) return false;
    const AVPixelFormat target = is565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE;
    scale_.reset(sws_getCachedContext(scale_.release(), width, height,
                                      static_cast<AVPixelFormat>(frame_->format), width, height,
                                      target, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scale_) return false;
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
    int dstStride[4] = {pitch * 2, 0, 0, 0};
    sws_scale(scale_.get(), frame_->data, frame_->linesize, 0, height, dst, dstStride);
    int64_t pts = frame_->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = lastPts_ == AV_NOPTS_VALUE ? 0 : lastPts_;
    if (firstPts_ == AV_NOPTS_VALUE) firstPts_ = pts;
    lastPts_ = pts;
    *dueMs = av_rescale_q(pts - firstPts_, timeBase_, AVRational{1, 1000});
    av_frame_unref(frame_.get());
    return true;
  }

 private:
  static bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }

  // The next decoded frame into frame_; false at the end.
  bool Decode() {
    for (;;) {
      const int rc = avcodec_receive_frame(codec_.get(), frame_.get());
      if (rc == 0) return true;
      if (rc != AVERROR(EAGAIN) || drained_) return false;
      for (;;) {
        const int read = av_read_frame(format_.get(), packet_.get());
        if (read < 0) {
          drained_ = true;
          avcodec_send_packet(codec_.get(), nullptr);
          break;
        }
        const bool ours = packet_->stream_index == stream_;
        if (ours) avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
        if (ours) break;
      }
    }
  }

  std::unique_ptr<AVFormatContext, FormatDeleter> format_;
  std::unique_ptr<AVCodecContext, CodecDeleter> codec_;
  std::unique_ptr<AVFrame, FrameDeleter> frame_;
  std::unique_ptr<AVPacket, PacketDeleter> packet_;
  std::unique_ptr<SwsContext, ScaleDeleter> scale_;
  int stream_ = -1;
  AVRational timeBase_{1, 1000};
  int64_t firstPts_ = AV_NOPTS_VALUE, lastPts_ = AV_NOPTS_VALUE;
  bool drained_ = false;
};

}  // namespace

FfmpegVideo::FfmpegVideo() {
  av_log_set_level(AV_LOG_ERROR);
  SetVideo(this);
}
FfmpegVideo::~FfmpegVideo() {
  if (Video() == this) SetVideo(nullptr);
}

std::unique_ptr<VideoStream> FfmpegVideo::Open(const std::string& hostPath, std::string* error) {
  auto stream = std::make_unique<FfmpegStream>();
  if (!stream->Open(hostPath, error)) return nullptr;
  return stream;
}

}  // namespace platform
