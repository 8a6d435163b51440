// Writes a text file of about the given size for the throughput benchmarks:
// lines of about 60 bytes, LF line ends, with a form feed directive every 60
// lines; with --codes every line holds formatting codes as well; with --utf8
// more than half the bytes are UTF-8 letters and signs beyond ASCII (Latin,
// Cyrillic, Greek, punctuation, box drawing), in lines of about 70 bytes;
// with --scripts French and Russian lines take turns (64 bytes each with the
// line end), so the printer's symbol set changes on every line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_text SIZE_MB OUTPUT [--codes|--utf8|--scripts]\n");
    return 2;
  }
  const long long target = std::atoll(argv[1]) * 1024LL * 1024LL;
  const bool codes = argc > 3 && std::strcmp(argv[3], "--codes") == 0;
  const bool utf8 = argc > 3 && std::strcmp(argv[3], "--utf8") == 0;
  const bool scripts = argc > 3 && std::strcmp(argv[3], "--scripts") == 0;
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  static const char* const kPlain[] = {
      "The quick brown fox jumps over the lazy dog near the river.",
      "Pack my box with five dozen liquor jugs, said the printer.",
      "Sphinx of black quartz, judge my vow; then print it twice.",
      "How vexingly quick daft zebras jump over the wet fences!!",
  };
  static const char* const kCoded[] = {
      "The quick \\Bbrown\\b fox jumps over the \\Ulazy\\u dog again.",
      "Pack my \\Ibox\\i with five dozen \\Bliquor\\b jugs, he said.",
      "Sphinx of \\Bblack\\b quartz, judge my \\Ivow\\i then go.",
      "How \\Uvexingly\\u quick daft \\Bzebras\\b jump over there.",
  };
  static const char* const kUtf8[] = {
      "Привет, мир! Hello, world: Grüße aus Köln, café 5 €.",
      "Ξεσκεπάζω την ψυχοφθόρα: the quick brown fox, ναι.",
      "Zażółć gęślą jaźń — Příliš žluťoučký kůň, said he.",
      "Съешь же ещё булок, and “quoted” text … ┌──┐ ok.",
  };
  static const char* const kScripts[] = {
      "Le cœur déçu, l'âme naïve: Louÿs rêva à Noël, dit-il !",
      "Съешь ещё мягких булок, да выпей, ok!",
      "Voix ambiguë d'un cœur qui, au zéphyr, préfère les jattes.",
      "В чащах юга жил бы цитрус? Да, но, ok!!",
  };
  const char* const* const texts = codes ? kCoded : utf8 ? kUtf8 : scripts ? kScripts : kPlain;
  long long written = 0;
  for (long long line = 0; written < target; ++line) {
    std::string text = texts[line % 4];
    if (line % 60 == 59 && !scripts) text += "\\FF";
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), out);
    written += static_cast<long long>(text.size());
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
