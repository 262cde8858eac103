"""A stand-in for the desktop's default handler: a desktop entry in the run's own data folder,
made the default for web, mail and telephone addresses, whose program writes down what it was
asked to open."""

import os

SCHEMES = ("http", "https", "mailto", "tel")


class RecordingHandler:
    """Handles the web, mail and telephone schemes, and any of `content_types` ("inode/directory")."""

    def __init__(self, home, content_types=()):
        self.log = os.path.join(home, "opened.log")
        applications = os.path.join(home, ".local", "share", "applications")
        os.makedirs(applications, exist_ok=True)
        recorder = os.path.join(home, "record-open")
        with open(recorder, "w") as f:
            # One line per start: how many arguments there were, then each one as given.
            f.write("#!/bin/sh\n{ printf '%s' \"$#\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } >> "
                    f"'{self.log}'\n")
        os.chmod(recorder, 0o755)
        handled = [f"x-scheme-handler/{s}" for s in SCHEMES] + list(content_types)
        mime_types = "".join(f"{t};" for t in handled)
        with open(os.path.join(applications, "recorder.desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Recorder\nExec={recorder} %u\n"
                    f"MimeType={mime_types}\nNoDisplay=true\n")
        config = os.path.join(home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n" + "".join(f"{t}=recorder.desktop\n" for t in handled))

    def opened(self):
        """What was opened, one entry per start of the handler: the single argument it got."""
        if not os.path.exists(self.log):
            return []
        entries = []
        with open(self.log) as f:
            for line in f:
                count, _, rest = line.rstrip("\n").partition(" ")
                if count != "1":
                    entries.append(("wrong argument count", line))
                else:
                    entries.append(rest[1:-1])
        return entries
