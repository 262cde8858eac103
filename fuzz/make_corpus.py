#!/usr/bin/env python3
"""Writes the seed corpora of fuzz/corpus/ from the web-platform-tests URL data and from the
cases of the unit tests, so the seeds can be made again and checked.

    fuzz/make_corpus.py [--wpt ../shared/fixtures/wpt-url]

Only files named seed-* are written or removed; the inputs of past findings (regression-*)
stay as they are. Seeds are a few dozen small files per target, picked to cover different
code paths, not every case there is.
"""

import argparse
import hashlib
import json
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
PER_TARGET = 40


def spread(items, count):
    """`count` items spread over the whole list, so each part of a fixture is represented."""
    if len(items) <= count:
        return list(items)
    step = len(items) / count
    return [items[int(i * step)] for i in range(count)]


def url_seeds(wpt):
    with open(os.path.join(wpt, "urltestdata.json"), encoding="utf-8") as f:
        cases = [c for c in json.load(f) if isinstance(c, dict) and c.get("base") is None]
    with open(os.path.join(wpt, "toascii.json"), encoding="utf-8") as f:
        hosts = [c["input"] for c in json.load(f) if isinstance(c, dict)]
    inputs = [c["input"] for c in spread(cases, PER_TARGET - 10)]
    inputs += [f"https://{host}/" for host in spread(hosts, 10)]
    return [text.encode("utf-8", "surrogatepass") for text in inputs]


CLASSIFY = [
    "https://gemlot.ru/", "https://gemlot.ru/lobby?game=durak#table", "https://gemlot.ru/api/login",
    "https://gemlot.ru/apiary", "HTTPS://GEMLOT.RU:443/API/", "http://gemlot.ru/", "https://www.gemlot.ru/",
    "http://127.0.0.1:47811/", "http://127.0.0.1:47811/api/x", "http://127.0.0.1:47812/", "http://0x7f.1:47811/",
    "qiro://localhost/index.html", "QIRO://LOCALHOST/", "qiro:opaque", "https://qiro.localhost/x",
    "http://QIRO.localhost./", "mailto:a@b.c?subject=x", "tel:+7-900-000-00-00", "data:text/html,<b>x</b>",
    "blob:https://gemlot.ru/0f3c", "file:///etc/passwd", "javascript:alert(1)", "about:blank",
    "ws://gemlot.ru/socket", "ftp://gemlot.ru/", "https://user:pw@gemlot.ru/", "https://evil.example/gemlot.ru",
    "https://xn--e1afmkfd.xn--p1ai/", "https://[::1]:47811/", "intent://x#Intent;end",
]


CMD = re.compile(r'"cmd":("(?:[^"\\]|\\.)*")')


def page_call_seeds():
    # The isolated side's message as JSON; the command's name is its JSON text, the arguments
    # are the page's JSON text, both strings. The names below are written as the page sent
    # them and turned into their JSON text at the end.
    bodies = [
        '{"url":"qiro://localhost/index.html","ancestors":[],"cmd":"site_url","args":"{\\"a\\":[1,2]}"}',
        '{"url":"qiro://localhost/index.html","ancestors":[],"cmd":"plugin:window|title"}',
        '{"url":"qiro://localhost/index.html","ancestors":["qiro://localhost"],"cmd":"check_site","args":"null"}',
        '{"url":"qiro://localhost/","ancestors":["https://gemlot.ru"],"cmd":"site_url"}',
        '{"url":"https://gemlot.ru/lobby","ancestors":[],"cmd":"site_url"}',
        '{"url":"https://gemlot.ru/","ancestors":[],"cmd":"plugin:app|version","args":"{}"}',
        '{"url":"http://127.0.0.1:47811/","ancestors":["qiro://localhost"],"cmd":"plugin:window|set_title","args":"\\"x\\""}',
        '{"url":"about:srcdoc","ancestors":["qiro://localhost"],"cmd":"site_url"}',
        '{"url":"QIRO://localhost/","ancestors":[],"cmd":"site_url"}',
        '{"url":"qiro:","ancestors":[],"cmd":"plugin:opener|open_url","args":"[1.5e300,\\"\\\\u0000\\"]"}',
        '{"url":"qiro://localhost/","ancestors":[],"cmd":"site_url\\u0000x","args":"{not json"}',
        '{"url":"qiro://localhost/","ancestors":[],"cmd":"site_url","args":{"a":1}}',
        '{"url":" qiro://localhost/","ancestors":[],"cmd":"c"}',
        '{"url":"qiro://localhost/","ancestors":["null"],"cmd":"c"}',
        '{"url":"qiro://localhost/","ancestors":[],"cmd":"plugin:|x"}',
        '{"url":"qiro://localhost/","ancestors":[],"cmd":"plugin:window|"}',
        '{"cmd":"c","ancestors":[],"url":"qiro://localhost/","url":"https://gemlot.ru/"}',
        '{"url":"qiro://localhost/","ancestors":[],"cmd":"c"} trailing',
        '{"url":"qiro://localhost/","ancestors":[null],"cmd":"c"}',
        '{"url":7,"ancestors":[],"cmd":"c"}', '[]', '"qiro://localhost/"', 'not json', '',
        '{"url":"https://gemlot.ru/","ancestors":[],"cmd":"a\\ud800b"}',
        '{"url":"qiro://localhost/","ancestors":[],"cmd":"quote \\" and \\\\"}',
    ]
    bodies = [CMD.sub(lambda m: '"cmd":' + json.dumps(m.group(1)), body) for body in bodies]
    # Names that are no strings, as a forged call may send them, and none at all.
    bodies += ['{"url":"qiro://localhost/","ancestors":[],"cmd":"42"}',
               '{"url":"https://gemlot.ru/","ancestors":[],"cmd":"{\\"a\\":null}"}',
               '{"url":"qiro://localhost/","ancestors":[]}', '{"url":"qiro://localhost/","ancestors":[],"cmd":7}']
    extras = ["main\0main\0https://gemlot.ru/*\0https://gemlot.ru/lobby",
              "other\0\0[!a-c]?x*\0bx1234", "main\0w\0\\*[a-]\0*-", "\0\0[\0[", "main\0main\0*a*a*a*a*b\0" + "a" * 60]
    seeds = [body.encode() for body in bodies]
    seeds += [(bodies[i % len(bodies)] + "\0" + extra).encode() for i, extra in enumerate(extras)]
    return seeds


def gvariant_strings(strings):
    """The GVariant serialization of an "as" value."""
    body = b"".join(s + b"\0" for s in strings)
    ends, at = [], 0
    for s in strings:
        at += len(s) + 1
        ends.append(at)
    for size, fmt in ((1, "B"), (2, "<H"), (4, "<I"), (8, "<Q")):
        if len(body) + size * len(ends) < 256 ** size:
            return body + b"".join(struct.pack(fmt, e) for e in ends)
    raise ValueError("too large")


def gvariant_handoff(argv, cwd):
    """The serialization of an "(ass)" value: the array, the string, the array's end offset."""
    array = gvariant_strings(argv)
    body = array + cwd + b"\0"
    for size, fmt in ((1, "B"), (2, "<H"), (4, "<I"), (8, "<Q")):
        if len(body) + size < 256 ** size:
            return body + struct.pack(fmt, len(array))
    raise ValueError("too large")


def handoff_seeds():
    serialized = [
        (0, gvariant_handoff([b"/usr/bin/qiro-desktop"], b"/home/user")),
        (0, gvariant_handoff([b"qiro-desktop", b"--flag", b"", b"\xd0\xbf\xd1\x80\xd0\xb8"], b"/tmp")),
        (0, gvariant_handoff([], b"")),
        (0, gvariant_handoff([b"a" * 300], b"/")),
        (0, gvariant_handoff([b"bad \xff\xfe utf-8"], b"/\xc3")),
        (3, gvariant_strings([b"only", b"an", b"array"])),
        (4, gvariant_handoff([b"x"], b"y")),
        (7, gvariant_strings([b"a", b"b"])),
    ]
    seeds = [bytes([0, kind]) + data for kind, data in serialized]
    texts = ["(['/usr/bin/qiro-desktop', '--x'], '/home/user')", "(@as [], '')", "(['a'], 'b', 'c')", "([1], 'x')",
             "('x', ['y'])", "(['\\u00ff', 'b\\x00c'], '/t')", "<(['a'], 'b')>", "([[['deep']]], '')"]
    seeds += [b"\1" + t.encode() for t in texts]
    seeds += [b"\2" + raw for raw in (b"plain", b"\xd0\xbf\xd1\x80\xd0\xb8", b"\xff\xfe", b"\xe0\x80\xaf",
                                       b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xf0\x9f\x98", b"a\xc3")]
    seeds += [b"\3" + raw for raw in (b"/usr/bin/qiro\0--x\0", b"\0\0", b"last without nul", b"")]
    seeds += [b"\4" + raw for raw in (b"unix:path=/run/user/0/bus", b"\0/run/user/1000", b"\0/tmp/a,b;c=d %",
                                       b"\0/t\xc3\xa9st dir", b"")]
    return seeds


MEMBERS = ('"width": 1100, "height": 700, "x": 100, "y": 150, "prev_x": -20, "prev_y": 30, '
           '"maximized": true, "visible": true, "decorated": false, "fullscreen": false')


def window_state_seeds():
    texts = [
        "{}", "{\n  \"main\": {\n    \"width\": 1280,\n    \"height\": 800,\n    \"x\": 320,\n    \"y\": 140,\n"
        "    \"prev_x\": 320,\n    \"prev_y\": 140,\n    \"maximized\": false,\n    \"visible\": true,\n"
        "    \"decorated\": true,\n    \"fullscreen\": false\n  }\n}",
        '{"main": {' + MEMBERS + "}}",
        '{"main": [1100, 700, 100, 150, -20, 30, true, true, false, false]}',
        '{"m\\u0061in": {' + MEMBERS + "}, \"say \\\"hi\\\"\\\\\\n\\u0001\": {" + MEMBERS + "}}",
        '{"main": {"theme": {"dark": [1, {"a": null}]}, ' + MEMBERS + ', "zoom": 1.5, "notes": ["x", []]}}',
        '{"main": {"width": 4294967295, "height": 0, "x": -2147483648, "y": 2147483647, "prev_x": 2147483647, '
        '"prev_y": -2147483648, "maximized": false, "visible": false, "decorated": true, "fullscreen": true}}',
        '{"main": {' + MEMBERS + ', "width": 1100}}',
        '{"main": {' + MEMBERS.replace(', "fullscreen": false', "") + "}}",
        '{"main": {' + MEMBERS + '}, "main": {' + MEMBERS + "}}",
        '{"main": {' + MEMBERS.replace("1100", "4294967296") + "}}",
        '{"main": {' + MEMBERS.replace("true", "1", 1) + "}}",
        '{"main": [1100, 700, 100, 150, -20, 30, true, true, false]}',
        '{"main": [[1100], 700, 100, 150, -20, 30, true, true, false, false]}',
        '{"main": 5}', "[]", "", '{"main": {' + MEMBERS + "}} x",
        '{"main": {"deep": ' + "[" * 200 + "]" * 200 + ", " + MEMBERS + "}}",
        '{"\u043e\u043a\u043d\u043e": {' + MEMBERS + "}, \"\": [0, 0, 0, 0, 0, 0, false, false, false, false]}",
    ]
    return [t.encode() for t in texts]


def write(target, seeds):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("seed-"):
            os.remove(os.path.join(folder, name))
    for data in seeds:
        name = "seed-" + hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    print(f"{target}: {len(set(seeds))} seeds")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wpt", default=os.path.join(os.path.dirname(HERE), "..", "shared", "fixtures", "wpt-url"))
    args = parser.parse_args()
    write("url", url_seeds(args.wpt))
    write("classify", [text.encode() for text in CLASSIFY])
    write("page_call", page_call_seeds())
    write("handoff", handoff_seeds())
    write("window_state", window_state_seeds())


if __name__ == "__main__":
    main()
