"""End-to-end harness: the real program in a real X server.

Every piece starts what it needs and stops it again; every wait is bounded.
"""

from .case import ProgramTestCase
from .display import Display
from .program import Program
from .screen import Image, grab
from .session_bus import SessionBus
from .site_server import Gate, SiteServer
from .waits import TimedOut, wait_until

__all__ = ["Display", "Gate", "Image", "Program", "ProgramTestCase", "SessionBus", "SiteServer",
           "TimedOut", "grab", "wait_until"]
