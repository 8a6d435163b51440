#!/usr/bin/env python3
"""Compare the bytes two builds of tolvern send for the same random texts.

    scripts/compare_output.py OLD_DIR NEW_DIR [--files N] [--seed S] [--ppd PPD]

OLD_DIR and NEW_DIR each hold a tolvern (and, when both have it, a
tolvern-cups). Every text is printed by both builds in batch mode to a file,
with the same random options and, for some texts, the same random
configuration file; the printer's bytes, standard error and the exit status
must be the same (the filter's DEBUG: lines aside). The filter gets the jobs without a configuration file,
with the queue's PPD when --ppd names one. Half the texts mix formatting codes, control bytes and
stray high bytes; the other half are UTF-8 from several scripts, with a few
broken sequences. Used to show that a change which should only move code
leaves every stream as it was. Prints the first differences and exits 1 when
there are any.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

CODES = [
    "\\B", "\\b", "\\U", "\\u", "\\I", "\\i", "\\P", "\\p", "\\W", "\\w", "\\Q",
    "\\R", "\\E&d0D", "\\E(s3B", "\\H10.5", "\\H14", "\\H7", "\\T4101", "\\T3",
    "\\S10U", "\\S8U", "\\S0N", "\\S19U", "\\F1", "\\F0", "\\ML10", "\\ML0",
    "\\MT3", "\\MR40", "\\MR2", "\\D1", "\\Z", "\\X", "\\9", "\\", "\\\\",
]
CONTROLS = ["\t", "\f", "\r", "\x1b", "\x0e", "\x0f", "\x08", "\x07", "\x00"]
UTF8_TEXTS = [
    "Straße", "café", "naïve", "Ærø", "Łódź", "Žluťoučký kůň", "Ελληνικά",
    "Привет мир", "İstanbul ğüşöç", "€ 12,50", "‰ † ‡ • …", "日本語", "😀",
    "½ ¼ ¾ ° ± µ", "─┼│╬", "«quotes»", "ﬁ ligature", "\u00a0nbsp",
]
WORDS = ["the", "printer", "page", "line", "Tolvern", "text", "font", "margin",
         "12345", "A-Z", "left", "right", "x" * 30]
SET_LISTS = ["PC-8", "Roman-8, Windows Latin 1", "19U", "10U 9E", "ISO-Greek,PC-8",
             "Windows-Cyrillic", "PC-Turkish, ISO-Latin-5", "PC-850,PC-852"]


def coded_text(rnd: random.Random) -> bytes:
    lines = []
    for _ in range(rnd.randint(1, 160)):
        parts = []
        for _ in range(rnd.randint(0, 14)):
            kind = rnd.random()
            if kind < 0.45:
                parts.append(rnd.choice(WORDS).encode())
            elif kind < 0.7:
                parts.append(rnd.choice(CODES).encode())
            elif kind < 0.8:
                parts.append(rnd.choice(CONTROLS).encode())
            elif kind < 0.9:
                parts.append(bytes(rnd.randint(128, 255) for _ in range(rnd.randint(1, 4))))
            else:
                parts.append(rnd.choice(UTF8_TEXTS).encode())
            parts.append(b" " if rnd.random() < 0.7 else b"")
        lines.append(b"".join(parts))
    ending = rnd.choice([b"\n", b"\r\n", b"\r"])
    text = ending.join(lines)
    return text + ending if rnd.random() < 0.8 else text


def utf8_text(rnd: random.Random) -> bytes:
    lines = []
    for _ in range(rnd.randint(1, 120)):
        words = [rnd.choice(UTF8_TEXTS + WORDS) for _ in range(rnd.randint(0, 12))]
        line = " ".join(words).encode()
        if rnd.random() < 0.08:
            cut = rnd.choice(UTF8_TEXTS).encode()
            line += cut[: max(1, len(cut) - 1)]  # a character cut short
        if rnd.random() < 0.05:
            line += rnd.choice([b"\xc0\xaf", b"\xed\xa0\x80", b"\xff", b"\xe2\x82"])
        lines.append(line)
    text = b"\n".join(lines)
    return text + b"\n" if rnd.random() < 0.9 else text


def random_options(rnd: random.Random) -> list:
    options = []
    if rnd.random() < 0.4:
        options += ["--encoding", rnd.choice(["auto", "utf-8", "raw"])]
    if rnd.random() < 0.3:
        options += ["--symbol-sets", rnd.choice(SET_LISTS)]
    if rnd.random() < 0.3:
        options += ["--paper", rnd.choice(["a4", "legal", "executive", "com10", "26", "letter"])]
    if rnd.random() < 0.3:
        options += ["--lpi", rnd.choice(["6", "8"])]
    if rnd.random() < 0.3:
        options.append(rnd.choice(["--landscape", "--portrait"]))
    if rnd.random() < 0.2:
        options += ["-n", str(rnd.randint(1, 12))]
    if rnd.random() < 0.2:
        options += ["--tray", rnd.choice(["upper", "manual", "0", "3"])]
    if rnd.random() < 0.2:
        options += ["--sides", rnd.choice(["one-sided", "two-sided-long-edge"])]
    return options


def random_configuration(rnd: random.Random) -> str:
    lines = []
    for key, values in [("paper", ["a4", "legal", "letter"]), ("lpi", ["6", "8"]),
                        ("orientation", ["portrait", "landscape"]), ("copies", ["1", "2", "7"]),
                        ("encoding", ["auto", "utf-8", "raw"]), ("symbol-sets", SET_LISTS),
                        ("tray", ["current", "upper"]), ("sides", ["two-sided-short-edge"])]:
        if rnd.random() < 0.35:
            lines.append(f"{key} = {rnd.choice(values)}")
    return "\n".join(lines) + "\n"


def run(program: str, arguments: list, environment: dict, cwd: str):
    done = subprocess.run([program] + arguments, env=environment, cwd=cwd,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def printed(folder: str, build: str, name: str, text: str, options: list, environment: dict):
    """The exit status, standard error and the printer's bytes of one batch job."""
    output = os.path.join(folder, f"out-{name}.pcl")
    status, _, errors = run(os.path.join(build, "tolvern"),
                            options + ["--batch", "--output", output, text], environment, folder)
    data = b""
    if os.path.exists(output):
        with open(output, "rb") as stream:
            data = stream.read()
        os.remove(output)
    return status, errors.replace(output.encode(), b"OUT"), data


def filtered(folder: str, build: str, text: str, options: list, environment: dict):
    """The same job through the CUPS filter, its options as lp words."""
    words = []
    pairs = iter(options)
    for option in pairs:
        if option in ("--landscape", "--portrait"):
            words.append(option[2:])
        elif option == "-n":
            words.append("copies=" + next(pairs))
        elif option == "--paper":
            words.append("media=" + next(pairs))
        else:
            value = next(pairs)
            if " " in value or "," in value:
                return None  # a list the option string cannot hold as one word
            words.append(option[2:] + "=" + value)
    status, out, errors = run(os.path.join(build, "tolvern-cups"),
                              ["1", "user", "title", "1", " ".join(words), text], environment,
                              folder)
    # DEBUG: lines are the filter's notes for the scheduler's log.
    errors = b"".join(line for line in errors.splitlines(keepends=True)
                      if not line.startswith(b"DEBUG:"))
    return status, errors, out


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--files", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--ppd", help="the PPD the filter is given, as CUPS gives it")
    arguments = parser.parse_args()
    arguments.old = os.path.abspath(arguments.old)
    arguments.new = os.path.abspath(arguments.new)
    rnd = random.Random(arguments.seed)
    with_filter = all(os.path.exists(os.path.join(build, "tolvern-cups"))
                      for build in (arguments.old, arguments.new))
    differences = 0
    compared = 0
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.makedirs(os.path.join(home, ".config", "tolvern"))
        user_file = os.path.join(home, ".config", "tolvern", "tolvern.conf")
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                       "LANG": "C.UTF-8", "TOLVERN_SYSTEM_CONFIG": os.path.join(folder, "none")}
        filter_environment = dict(environment)
        if arguments.ppd:
            filter_environment["PPD"] = os.path.abspath(arguments.ppd)
        for number in range(arguments.files):
            text_path = os.path.join(folder, f"text-{number}.txt")
            with open(text_path, "wb") as stream:
                stream.write(coded_text(rnd) if number % 2 == 0 else utf8_text(rnd))
            configuration = random_configuration(rnd) if rnd.random() < 0.3 else ""
            with open(user_file, "w") as stream:
                stream.write(configuration)
            options = random_options(rnd)
            jobs = [("batch", lambda build: printed(folder, build, "b", text_path, options,
                                                     environment))]
            if with_filter and not configuration:
                jobs.append(("filter", lambda build: filtered(folder, build, text_path, options,
                                                               filter_environment)))
            for kind, job in jobs:
                old, new = job(arguments.old), job(arguments.new)
                if old is None:
                    continue
                compared += 1
                if old != new:
                    differences += 1
                    if differences <= 5:
                        print(f"text {number} ({kind}, options {options}, "
                              f"configuration {configuration!r}) differs:")
                        for what, a, b in zip(("status", "stderr", "bytes"), old, new):
                            if a != b:
                                print(f"  {what}: {a!r:.200} / {b!r:.200}")
    print(f"{compared} jobs of {arguments.files} texts compared, {differences} differ")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
