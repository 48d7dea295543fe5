#include "platform/media/video_ffmpeg.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/audio.h"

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
struct ResampleDeleter {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// One stream of a media file with its decoder: opening picks the best stream of the kind, and
// Decode brings its next frame into frame_, skipping packets of other streams and draining the
// decoder at the end of the file.
class DecodedTrack {
 protected:
  // Empty on success, else why the track cannot be decoded.
  std::string OpenTrack(const std::string& path, AVMediaType kind) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) return "cannot open " + path + ": " + AvError(rc);
    format_.reset(raw);
    if ((rc = avformat_find_stream_info(raw, nullptr)) < 0)
      return "no stream information: " + AvError(rc);
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(raw, kind, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return kind == AVMEDIA_TYPE_VIDEO ? "no video stream" : "no sound";
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) return "out of memory";
    if ((rc = avcodec_parameters_to_context(codec_.get(), raw->streams[stream_]->codecpar)) < 0 ||
        (rc = avcodec_open2(codec_.get(), codec, nullptr)) < 0)
      return "cannot open the decoder: " + AvError(rc);
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) return "out of memory";
    return {};
  }

  // The next decoded frame into frame_; false at the end of the track.
  bool Decode() {
    for (;;) {
      const int rc = avcodec_receive_frame(codec_.get(), frame_.get());
      if (rc == 0) return true;
      if (rc != AVERROR(EAGAIN) || drained_) return false;
      for (;;) {
        if (av_read_frame(format_.get(), packet_.get()) < 0) {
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
  int stream_ = -1;
  bool drained_ = false;
};

// The sound track of a clip: its own demuxer over the same file, so that the sound is read
// ahead on a thread of its own while the frames are decoded only when the game asks for them.
// Samples are resampled to 16 bits at the mixer's output rate, mono or stereo, and queued on a
// stream voice; about a second stays queued.
class ClipSound : private DecodedTrack {
 public:
  ClipSound() = default;
  ClipSound(const ClipSound&) = delete;
  ClipSound& operator=(const ClipSound&) = delete;
  ~ClipSound() { Stop(); }

  // False when the track cannot be decoded: the clip then plays silent.
  bool Start(const std::string& path, SoundDevice* device, int32_t volume) {
    if (!OpenTrack(path, AVMEDIA_TYPE_AUDIO).empty()) return false;
    // The file's rate and channel count size every buffer below.
    inRate_ = codec_->sample_rate;
    const int channels = codec_->ch_layout.nb_channels;
    if (inRate_ <= 0 || inRate_ > 768000 || channels <= 0 || channels > 16) return false;
    inFormat_ = codec_->sample_fmt;
    outRate_ = static_cast<int>(device->GetMixer().OutputRate());
    AVChannelLayout in{};
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&in, channels);
    else if (av_channel_layout_copy(&in, &codec_->ch_layout) < 0)
      return false;
    // A mono track stays mono (the mixer plays it on both sides at its full level); more
    // channels are mixed down to stereo.
    outChannels_ = channels == 1 ? 1 : 2;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    if (outChannels_ == 1) out = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* swr = nullptr;
    const int rc = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, outRate_, &in, inFormat_,
                                       inRate_, 0, nullptr);
    av_channel_layout_uninit(&in);
    resample_.reset(swr);
    if (rc < 0 || !swr || swr_init(swr) < 0) return false;

    voice_ = std::make_shared<StreamVoice>(outChannels_, static_cast<uint32_t>(outRate_),
                                           static_cast<uint32_t>(std::max(outRate_, 4096)));
    voice_->SetVolume(volume);
    voice_->SetRunning(true);
    device_ = device;
    device_->GetMixer().AttachStream(voice_);
    thread_ = std::thread([this] { DecodeLoop(); });
    return true;
  }

  void Stop() {
    if (!voice_) return;
    quit_ = true;
    voice_->Wake();
    if (thread_.joinable()) thread_.join();
    // The device may already be gone when the clip closes at exit.
    if (device_ && InstalledSoundDevice() == device_)
      device_->GetMixer().DetachStream(voice_.get());
    device_ = nullptr;
    voice_.reset();
  }

 private:
  void DecodeLoop() {
    while (!quit_) {
      if (!Decode()) break;
      const bool same = frame_->format == inFormat_ && frame_->sample_rate == inRate_ &&
                        frame_->ch_layout.nb_channels == codec_->ch_layout.nb_channels;
      const bool fed = same && Convert(frame_->extended_data, frame_->nb_samples);
      av_frame_unref(frame_.get());
      // A frame in another format than the track announced ends the sound there.
      if (!fed) break;
    }
    if (!quit_) Convert(nullptr, 0);  // what the resampler still holds
    voice_->EndOfData();
  }

  // Resamples `count` input samples (none: the resampler's rest) and queues them.
  bool Convert(uint8_t** input, int count) {
    const int room = swr_get_out_samples(resample_.get(), count);
    if (room < 0) return false;
    if (room == 0) return true;
    samples_.resize(static_cast<size_t>(room) * outChannels_);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples_.data())};
    const int got =
        swr_convert(resample_.get(), out, room, const_cast<const uint8_t**>(input), count);
    if (got < 0) return false;
    return Feed(samples_.data(), static_cast<uint32_t>(got));
  }

  // Queues the frames, waiting for room; false when the clip closed meanwhile.
  bool Feed(const int16_t* samples, uint32_t frames) {
    while (frames > 0) {
      if (quit_) return false;
      const uint32_t taken = voice_->Write(samples, frames);
      samples += static_cast<size_t>(taken) * outChannels_;
      frames -= taken;
      if (frames > 0) voice_->WaitForSpace(std::min<uint32_t>(frames, 2048));
    }
    return !quit_;
  }

  std::unique_ptr<SwrContext, ResampleDeleter> resample_;
  std::vector<int16_t> samples_;
  int inRate_ = 0, outRate_ = 0, outChannels_ = 2;
  AVSampleFormat inFormat_ = AV_SAMPLE_FMT_NONE;
  std::shared_ptr<StreamVoice> voice_;
  SoundDevice* device_ = nullptr;
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

class FfmpegStream : public VideoStream, private DecodedTrack {
 public:
  bool Open(const std::string& path, std::string* error) {
    if (std::string why = OpenTrack(path, AVMEDIA_TYPE_VIDEO); !why.empty())
      return Fail(error, why);
    width = codec_->width;
    height = codec_->height;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
      return Fail(error, "bad video size");
    timeBase_ = format_->streams[stream_]->time_base;
    hasSound = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    path_ = path;
    return true;
  }

  ~FfmpegStream() override { StopSound(); }

  void StartSound(int32_t volume) override {
    StopSound();
    SoundDevice* device = InstalledSoundDevice();
    if (!hasSound || !device) return;
    sound_ = std::make_unique<ClipSound>();
    if (!sound_->Start(path_, device, volume)) sound_.reset();
  }

  void StopSound() override { sound_.reset(); }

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

  std::unique_ptr<SwsContext, ScaleDeleter> scale_;
  std::unique_ptr<ClipSound> sound_;
  std::string path_;
  AVRational timeBase_{1, 1000};
  int64_t firstPts_ = AV_NOPTS_VALUE, lastPts_ = AV_NOPTS_VALUE;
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
