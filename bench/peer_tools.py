"""What the peer comparisons share: running a command or giving up with one line, and building
the reference peer (tests/platform/nrbf/peer/Peer.cs) into a work folder."""

import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEER_SOURCE = os.path.join(ROOT, "tests", "platform", "nrbf", "peer", "Peer.cs")


class Tool:
    """Messages and exit status 2 of one comparison script, named for it."""

    def __init__(self, name):
        self.name = name

    def fail(self, msg):
        print(self.name + ": " + msg, file=sys.stderr)
        sys.exit(2)

    def run(self, argv):
        """The command's standard output as bytes; any failure ends the script."""
        try:
            p = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        except OSError as e:
            self.fail("cannot run %s: %s" % (argv[0], e))
        if p.returncode != 0:
            self.fail("%s exited %d: %s" % (" ".join(argv), p.returncode,
                                            p.stderr.decode("utf-8", "replace").strip()))
        return p.stdout

    def build_peer(self, mcs, work):
        """Compiles the peer into work/Fightdeck/Fightdeck.exe and returns that path."""
        exe = os.path.join(work, "Fightdeck", "Fightdeck.exe")
        os.makedirs(os.path.dirname(exe), exist_ok=True)
        self.run([mcs, "-optimize+", "-out:" + exe, PEER_SOURCE])
        return exe
