// formats-dat: turns the readable profile text into reclip's Formats.dat and
// back. The stored file keeps every byte inverted (255 - byte), so the same
// inversion serves both directions; the two commands only name the intent.
//
//   formats-dat encode PROFILES.txt Formats.dat
//   formats-dat decode Formats.dat [PROFILES.txt]   (standard output without a file)

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: formats-dat encode TEXT DAT\n"
                               "       formats-dat decode DAT [TEXT]\n"
                               "Formats.dat holds the profile text with every byte inverted (255 - byte).\n";

int Usage()
{
    std::cerr << kUsage;
    return 2;
}

bool ReadAll(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void Invert(std::vector<char>& bytes)
{
    for (char& b : bytes) {
        b = static_cast<char>(255 - static_cast<unsigned char>(b));
    }
}

bool WriteAll(std::ostream& out, const std::vector<char>& bytes)
{
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "formats-dat " << VANTOREL_VERSION << '\n';
        return 0;
    }
    if (argc < 3) {
        return Usage();
    }
    const std::string command = argv[1];
    const bool encode = command == "encode";
    if (!encode && command != "decode") {
        return Usage();
    }
    if ((encode && argc != 4) || (!encode && argc > 4)) {
        return Usage();
    }

    std::vector<char> bytes;
    if (!ReadAll(argv[2], bytes)) {
        std::cerr << "formats-dat: cannot read " << argv[2] << '\n';
        return 1;
    }
    if (bytes.empty()) {
        std::cerr << "formats-dat: " << argv[2] << " is empty\n";
        return 1;
    }
    Invert(bytes);

    if (argc == 3) {
        return WriteAll(std::cout, bytes) ? 0 : 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << "formats-dat: cannot write " << argv[3] << '\n';
        return 1;
    }
    if (!WriteAll(out, bytes)) {
        std::cerr << "formats-dat: cannot write " << argv[3] << '\n';
        out.close();
        std::remove(argv[3]); // no half-written profile file
        return 1;
    }
    return 0;
}
