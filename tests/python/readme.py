"""The README's indented blocks (its commands, program and files), for the
tests that run them as the README shows them."""
import pathlib
import re

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def readme_block(marker):
    """The one indented block of the README that holds marker, unindented."""
    blocks = re.findall(r"(?:^(?:    .*)?\n)+", README.read_text(), re.MULTILINE)
    found = [block for block in blocks if marker in block]
    assert len(found) == 1, f"{len(found)} README blocks hold {marker!r}"
    return "\n".join(line[4:] for line in found[0].strip("\n").splitlines()) + "\n"
