/*
 * Writes a mono buffer as an Ogg Vorbis file and reads such a file back into floats. Both
 * directions return false with a message in error when they fail. Writing sends the three header
 * packets first, then feeds samples to the encoder in chunks and drains its blocks into packets,
 * packets into pages and pages into the file, until the page marked as the stream's end has
 * passed.
 */
#include "tools/soundgen/OggVorbis.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace soundgen {

namespace {

// Closes the file on every way out of WriteOgg, early returns included.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// A page comes as two separate buffers; a short write of either counts as failure.
bool WritePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}

} // namespace

bool WriteOgg(const std::filesystem::path& file, const Samples& samples, int rate, float quality, std::string& error) {
    File f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        error = "cannot write " + file.string();
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the encoder refuses this rate or quality";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "dicesiege_soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // a fixed serial number: the same sounds make the same bytes
    ogg_stream_init(&stream, 0x5d1ce);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A decoder needs these three packets first and in this order. The flush below then forces out
    // a partly filled page, so that audio starts on a new one, as the format requires.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    bool ok = true;
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(f.get(), page);

    const size_t chunk = 4096;
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        // For 10000 samples the chunks are 4096, 4096, 1808 and then 0. An empty clip goes
        // straight to 0.
        size_t n = std::min(chunk, samples.size() - at);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input is over. Without it the end
            // page would never come and the loop would not stop.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i];
            vorbis_analysis_wrote(&dsp, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here because the bitrate manager, fed on the next line, hands
            // them out instead.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    // After one failed write nothing more is written, but encoding runs on to the
                    // end page so that the cleanup below is still reached.
                    ok = ok && WritePage(f.get(), page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // Torn down in reverse order of setup; info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!ok) error = "cannot write " + file.string();
    return ok;
}

bool ReadOgg(const std::filesystem::path& file, Decoded& out, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file: " + file.string();
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    out.rate = int(info->rate);
    out.channels = info->channels;
    out.samples.clear();
    float** pcm = nullptr;
    int section = 0;
    for (;;) {
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        // Zero is the normal end and negative values are errors. Samples decoded before the damage
        // stay in out.
        if (n < 0) {
            ov_clear(&vf);
            error = "damaged Ogg Vorbis data in " + file.string();
            return false;
        }
        // Only the first channel is kept, whatever out.channels says. The decoder owns pcm and
        // reuses it, so the samples are copied before the next read.
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return true;
}

} // namespace soundgen
