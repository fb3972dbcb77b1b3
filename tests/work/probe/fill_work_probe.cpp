// Plays the start of a sound file as the game's fills do, so many fills, and prints the
// work charged for them. FillWorkTest runs it under Valgrind to hold the work charged
// against the instructions really run.
#include <cstdio>
#include <cstdlib>

#include "audio/vorbis_reader.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file)
        return 2;
    VorbisReader reader;
    if (reader.Open(file) != 0)
        return 1;
    const long long opened = reader.WorkDone();
    const int frameBytes = 2 * reader.Info()->channels;
    const int capacity = VorbisReader::kFillBytes / frameBytes * frameBytes;
    static char data[VorbisReader::kFillBytes];
    for (int fill = std::atoi(argv[2]); fill > 0; --fill) {
        int total = 0;
        while (total < capacity) {
            const long read = reader.Read(data + total, capacity - total);
            if (read > 0) {
                total += static_cast<int>(read);
                continue;
            }
            // Out of work, the fill is silence; else the file has ended, and a loop starts
            // over.
            if (read == VorbisReader::kOutOfWork)
                total = capacity;
            break;
        }
        reader.Earn(total);
        if (total < capacity)
            reader.Rewind();
    }
    std::printf("%lld\n", reader.WorkDone() - opened);
    return 0;
}
