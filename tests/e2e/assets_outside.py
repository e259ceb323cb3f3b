"""A game copied away from its build, started in a folder that holds an ./assets of its own:
it must not read that folder's pictures, fonts or sounds, and says that it has none."""
import os
import shutil
import subprocess
import sys
import tempfile


def main(binary):
    source_assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = os.path.join(tmp, "bin")
        work = os.path.join(tmp, "work")
        os.makedirs(bin_dir)
        os.makedirs(work)
        game = os.path.join(bin_dir, "fifty")
        shutil.copy2(binary, game)
        # Real art where the game was started, where it must not look.
        os.symlink(os.path.abspath(source_assets), os.path.join(work, "assets"))
        data = os.path.join(tmp, "data")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        run = subprocess.run(
            [game, "--headless", "--control", "--seed", "7", "--data-dir", data],
            input="wait 1\nstate\nquit\n", capture_output=True, text=True, cwd=work, env=env,
            timeout=60)
        assert run.returncode == 0, run.stderr
        err = run.stderr
        assert "no assets folder found next to the game" in err, err
        used = [l for l in err.splitlines() if "cannot use picture 'UI/bg_home'" in l]
        assert len(used) == 1, "the home screen's background was read from ./assets:\n" + err
        assert "(no assets folder)" in used[0], used[0]
        assert os.path.join(work, "assets") not in err, "a path in the working folder was named"
    print("assets_outside: ok")


if __name__ == "__main__":
    main(sys.argv[1])
