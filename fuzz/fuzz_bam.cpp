// An icon of any bytes (BAM V1 or BAMC V1): decoded to a whole picture of at most the
// largest side, or refused with a reason.

#include "fuzz/fuzz_check.h"
#include "model/bam_image.h"

#include <cstdint>
#include <span>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = decodeBamIcon(std::span(reinterpret_cast<const char*>(data), size));
    if (!image) {
        FUZZ_CHECK(!image.error().empty());
        return 0;
    }
    FUZZ_CHECK(image->width > 0 && image->width <= kMostBamSide);
    FUZZ_CHECK(image->height > 0 && image->height <= kMostBamSide);
    FUZZ_CHECK(image->rgba.size() == static_cast<std::size_t>(image->width) *
                                         static_cast<std::size_t>(image->height) * 4);
    return 0;
}
