"""The program built with the tests' own packaged page (tests/e2e/pages), which asks the
bridge its questions and puts the answers in its title."""

import json
import os

from .program import Program
from .waits import wait_until


def packaged_page_answers(test, timeout=40):
    """The answers of the test page, once it has them all, from a run on `test`'s display and bus."""
    run = Program(os.environ["QIRO_E2E_LOCAL_PAGES_PROGRAM"], test.home, display=test.display, bus=test.bus)
    test.addCleanup(run.stop)
    run.start()
    window = run.wait_for_window()
    title = wait_until(lambda: run.title(window).startswith("done ") and run.title(window), timeout, 0.05,
                       "the test page's answers")
    return json.loads(title[len("done "):])
