// Runs a fuzz target as the test suite needs it: every input of its corpus,
// then a fixed number of inputs made from them by a generator with a fixed
// seed. No coverage steers it, so it answers the same every run; random,
// coverage-guided fuzzing is scripts/fuzz.sh.
//   replay_<target> CORPUS_FOLDER RUNS SEED
// An input that fails is printed (base64) before the program dies.
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

constexpr size_t kMaxLength = 4096;

// The input being run, for the report when it fails.
const Input* gCurrent = nullptr;
const char* gOrigin = "";

void writeAll(const char* text, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= size_t(n);
    }
}

// Async-signal-safe: no allocation, only write().
void reportCurrent()
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (!gCurrent)
        return;
    writeAll("\nreplay: the failing input (", 28);
    writeAll(gOrigin, std::char_traits<char>::length(gOrigin));
    writeAll("), base64:\n", 11);
    const Input& in = *gCurrent;
    char quad[4];
    for (size_t i = 0; i < in.size(); i += 3) {
        const uint32_t n = uint32_t(in[i]) << 16 | (i + 1 < in.size() ? uint32_t(in[i + 1]) << 8 : 0)
                           | (i + 2 < in.size() ? in[i + 2] : 0);
        quad[0] = kDigits[n >> 18 & 63];
        quad[1] = kDigits[n >> 12 & 63];
        quad[2] = i + 1 < in.size() ? kDigits[n >> 6 & 63] : '=';
        quad[3] = i + 2 < in.size() ? kDigits[n & 63] : '=';
        writeAll(quad, 4);
    }
    writeAll("\n", 1);
}

void onSignal(int signal)
{
    reportCurrent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

Input readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One input made from the corpus: a few of the changes a fuzzer makes,
// drawn from the generator.
class Mutator {
public:
    Mutator(const std::vector<Input>& corpus, uint64_t seed) : mCorpus(corpus), mRandom(seed) {}

    Input next()
    {
        Input in = mCorpus.empty() ? Input() : mCorpus[below(mCorpus.size())];
        for (size_t n = 1 + below(4); n > 0; --n)
            change(in);
        if (in.size() > kMaxLength)
            in.resize(kMaxLength);
        return in;
    }

private:
    size_t below(size_t n) { return n == 0 ? 0 : size_t(mRandom() % n); }
    uint8_t byte() { return uint8_t(mRandom()); }

    void change(Input& in)
    {
        static const uint8_t kInteresting[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0x20, 0x48};
        switch (below(in.empty() ? 1 : 8)) {
        case 0: // insert a few random bytes
            in.insert(in.begin() + long(below(in.size() + 1)), 1 + below(8), byte());
            break;
        case 1: // flip a bit
            in[below(in.size())] ^= uint8_t(1u << below(8));
            break;
        case 2: // a random byte
            in[below(in.size())] = byte();
            break;
        case 3: // an interesting byte
            in[below(in.size())] = kInteresting[below(std::size(kInteresting))];
            break;
        case 4: { // erase a few bytes
            const size_t at = below(in.size());
            in.erase(in.begin() + long(at), in.begin() + long(std::min(in.size(), at + 1 + below(8))));
            break;
        }
        case 5: { // add a small number to a byte
            uint8_t& b = in[below(in.size())];
            b = uint8_t(b + 1 + below(16) - 8);
            break;
        }
        case 6: { // copy a stretch of another input over this one
            if (mCorpus.empty())
                break;
            const Input& other = mCorpus[below(mCorpus.size())];
            if (other.empty())
                break;
            const size_t from = below(other.size());
            const size_t length = 1 + below(std::min<size_t>(other.size() - from, 32));
            const size_t to = below(in.size());
            for (size_t i = 0; i < length && to + i < in.size(); ++i)
                in[to + i] = other[from + i];
            break;
        }
        default: { // duplicate a stretch in place
            const size_t from = below(in.size());
            const size_t length = 1 + below(std::min<size_t>(in.size() - from, 16));
            const Input stretch(in.begin() + long(from), in.begin() + long(from + length));
            in.insert(in.begin() + long(below(in.size() + 1)), stretch.begin(), stretch.end());
            break;
        }
        }
    }

    const std::vector<Input>& mCorpus;
    std::mt19937_64 mRandom;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER RUNS SEED\n", argv[0]);
        return 2;
    }
    std::signal(SIGABRT, onSignal);
    std::signal(SIGSEGV, onSignal);
    __sanitizer_set_death_callback(reportCurrent);

    // The corpus in name order, so that every run meets it alike.
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file())
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<Input> corpus;
    for (const auto& path : paths) {
        corpus.push_back(readFile(path));
        const std::string name = path.filename().string();
        gOrigin = name.c_str();
        gCurrent = &corpus.back();
        LLVMFuzzerTestOneInput(corpus.back().data(), corpus.back().size());
    }

    const long runs = std::strtol(argv[2], nullptr, 10);
    Mutator mutator(corpus, std::strtoull(argv[3], nullptr, 10));
    std::string origin;
    for (long run = 0; run < runs; ++run) {
        const Input in = mutator.next();
        origin = "run " + std::to_string(run);
        gOrigin = origin.c_str();
        gCurrent = &in;
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    gCurrent = nullptr;
    std::printf("replayed %zu corpus inputs and %ld made from them\n", corpus.size(), runs);
    return 0;
}
