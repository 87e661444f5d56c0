"""The user folder at its edges, as players meet them:

- a save folder the game cannot write in, on a desktop where alerts open
  boxes: asked to end (SIGTERM), the game is gone within two seconds, its
  failed writes told on stderr only, and no window but its own ever opens;
- "savegame.sav" and "config.dat" kept in a synced folder through symbolic
  links (a relative one, and a chain for the settings): still links after
  play, the files they lead to holding what the game wrote, and a damaged
  settings file copied beside its link;
- a user folder under a name that is not ASCII ("josé"): the alert about a
  damaged save shows that name as it is."""
import os
import re
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time

import harness

CONFIG_SIZE = 24
DEFAULT_CONFIG = bytes([1, 0, 4, 0, 1, 1, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0,
                        0, 0, 1, 0, 2, 0, 0, 0])
# A game asked to end is gone within this many seconds of the wall clock:
# what a player (or a desktop logging out) sees. The sanitizer build's game
# runs several times slower and, in its pass, beside twice as many tests as
# cores: there the bound is the fuzzer slice's (a game held by a box never
# ends at all, so either bound finds one).
END_LIMIT_S = 2.0
SANITIZER_END_LIMIT_S = 30.0
SCENE_TIMEOUT_S = 20


def end_limit(build_dir):
    """END_LIMIT_S, or SANITIZER_END_LIMIT_S for a sanitizer build."""
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
            sanitized = "QV_SANITIZE:BOOL=ON" in f.read()
    except OSError:
        sanitized = False
    return SANITIZER_END_LIMIT_S if sanitized else END_LIMIT_S


def foreign_windows(game):
    """Named windows on the game's display other than the game's own. (Alert
    boxes name themselves in UTF-8 only, which xdotool's search misses.)"""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=game.env, capture_output=True,
                         text=True, timeout=10).stdout
    return [name for name in re.findall(r'^\s+0x[0-9a-f]+ "(.*)":', out, re.M)
            if name != "Quorvel"]


def set_writable(folder, writable):
    """A folder in which nothing new can be made, or that folder as it was:
    read-only for a user; immutable for root, whom permissions do not stop."""
    if os.geteuid() != 0:
        os.chmod(folder, 0o755 if writable else 0o555)
        return
    done = subprocess.run(["chattr", "-i" if writable else "+i", folder], capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise harness.Failure("cannot make %s unwritable: %s" % (folder, done.stderr.strip()))


def run(game, body, before_close=None):
    """body() on the running game; a failure prints the game's output and
    keeps its user folder. before_close() runs in any case, first."""
    ok = False
    try:
        body()
        ok = True
    except harness.Failure:
        print("game output:\n" + game.messages())
        print("kept:", game.user_dir)
        raise
    finally:
        if before_close:
            before_close()
        game.close(keep=not ok)


def first_scene(game, label):
    game.wait_probe(label + ": a scene", lambda shot: shot["scene"]["number"] > 0,
                    SCENE_TIMEOUT_S)


def alerts(game):
    return [line for line in game.messages().splitlines() if line.startswith("[Alert]")]


def check_unwritable_folder(build_dir):
    user_dir = tempfile.mkdtemp(prefix="quorvel_e2e_")
    folder = os.path.join(user_dir, "brasvolt", "quorvel")
    os.makedirs(folder)
    set_writable(folder, False)
    # Boxes open as on a player's desktop: no stderr-only mode, no CI.
    game = harness.Game(build_dir, probe=True, user_dir=user_dir, env={"QUORVEL_MESSAGES": ""})

    limit = end_limit(build_dir)

    def body():
        first_scene(game, "unwritable")
        seen = set(foreign_windows(game))
        game.proc.send_signal(signal.SIGTERM)
        asked = time.monotonic()
        while game.running() and time.monotonic() - asked < limit:
            seen.update(foreign_windows(game))
            time.sleep(0.02)
        if game.running():
            seen.update(foreign_windows(game))
            raise harness.Failure("unwritable: the game still runs %.1f s after SIGTERM "
                                  "(windows: %s)" % (limit, sorted(seen)))
        if seen:
            raise harness.Failure("unwritable: windows other than the game's: %s" % sorted(seen))
        if game.proc.returncode != 0:
            raise harness.Failure("unwritable: exit code %d" % game.proc.returncode)
        for noun in ("save file", "settings file"):
            if not [a for a in alerts(game) if "Could not write the " + noun in a]:
                raise harness.Failure("unwritable: no alert on stderr about the " + noun)
        if os.listdir(folder):
            raise harness.Failure("unwritable: files in the folder: %s" % os.listdir(folder))
    run(game, body, before_close=lambda: set_writable(folder, True))


def save_with_score(score):
    """A save whose current player has a score the hiscore table lacks, so the
    game's next write differs from it."""
    save = bytearray(harness.make_save(name="Synced"))
    struct.pack_into("<i", save, harness.PROFILE_OFFSET + 4, score)
    return bytes(save)


def check_links(build_dir):
    user_dir = tempfile.mkdtemp(prefix="quorvel_e2e_")
    folder = os.path.join(user_dir, "brasvolt", "quorvel")
    synced = os.path.join(user_dir, "synced")
    os.makedirs(folder)
    os.makedirs(synced)
    score = 60000
    with open(os.path.join(synced, "quorvel.sav"), "wb") as f:
        f.write(save_with_score(score))
    # Driver type 77: damaged, read as the default and kept as a copy.
    damaged = bytearray(DEFAULT_CONFIG)
    struct.pack_into("<h", damaged, 2, 77)
    with open(os.path.join(synced, "config-real.dat"), "wb") as f:
        f.write(damaged)
    links = {
        os.path.join(folder, "savegame.sav"): "../../synced/quorvel.sav",
        os.path.join(synced, "config-link.dat"): "config-real.dat",
        os.path.join(folder, "config.dat"): os.path.join(synced, "config-link.dat"),
    }
    for link, target in links.items():
        os.symlink(target, link)
    game = harness.Game(build_dir, probe=True, user_dir=user_dir)

    def body():
        first_scene(game, "links")
        game.pass_time(1.0)
        game.proc.terminate()
        game.wait_exit(10)
        for link, target in links.items():
            if not os.path.islink(link) or os.readlink(link) != target:
                raise harness.Failure("links: %s is no longer the link it was" % link)
        with open(os.path.join(synced, "quorvel.sav"), "rb") as f:
            save = f.read()
        if len(save) != harness.SAVE_SIZE:
            raise harness.Failure("links: the save behind the link is %d bytes" % len(save))
        if not [e for e in harness.parse_hiscores(save) if e[0] == score and e[2] == "Synced"]:
            raise harness.Failure("links: the save behind the link lacks the new hiscore: %r"
                                  % harness.parse_hiscores(save))
        with open(os.path.join(synced, "config-real.dat"), "rb") as f:
            config = f.read()
        driver = struct.unpack_from("<h", config, 2)[0] if len(config) == CONFIG_SIZE else None
        if driver is None or not 1 <= driver <= 5:
            raise harness.Failure("links: the settings behind the links were not rewritten: %r"
                                  % config)
        kept = os.path.join(folder, "config.dat.bad")
        if not os.path.lexists(kept) or not stat.S_ISREG(os.lstat(kept).st_mode):
            raise harness.Failure("links: config.dat.bad is not a copy")
        with open(kept, "rb") as f:
            if f.read() != bytes(damaged):
                raise harness.Failure("links: config.dat.bad is not the damaged settings")
        left = sorted(set(os.listdir(synced)) - {"quorvel.sav", "config-link.dat",
                                                  "config-real.dat"})
        if left:
            raise harness.Failure("links: left in the synced folder: %s" % left)
    run(game, body)


def check_name_not_ascii(build_dir):
    user_dir = os.path.join(tempfile.mkdtemp(prefix="quorvel_e2e_"), "jos\u00e9")
    os.makedirs(user_dir)
    game = harness.Game(build_dir, probe=True, user_dir=user_dir, save=b"\x01" * 100)

    def body():
        first_scene(game, "josé")
        game.proc.terminate()
        game.wait_exit(10)
        path = game.data_path("savegame.sav")
        told = [a for a in alerts(game) if "was damaged" in a]
        if not told:
            raise harness.Failure("josé: no alert about the damaged save")
        if path not in told[0] or path + ".bad" not in told[0]:
            raise harness.Failure("josé: the alert does not show %s as it is: %s"
                                  % (path, told[0]))
    run(game, body)
    os.rmdir(os.path.dirname(user_dir))


CASES = [
    ("an unwritable save folder and SIGTERM", check_unwritable_folder),
    ("saves and settings behind links", check_links),
    ("a user folder named josé", check_name_not_ascii),
]


def main(build_dir):
    failed = 0
    for name, check in CASES:
        try:
            check(build_dir)
            print("passed:", name)
        except harness.Failure as failure:
            failed += 1
            print("FAILED:", name, "-", failure)
    if failed:
        return 1
    print("user folder edges scenario passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build"))
