"""The frames OpenAL's wave writer has put in a file so far, for the e2e scripts."""
import array

RATE = 44100


def loudness_per_frame(path):
    """The louder channel of each stereo float frame written so far; None
    before the file or its data chunk exists."""
    try:
        data = open(path, "rb").read()
        start = data.index(b"data") + 8
    except (OSError, ValueError):
        return None
    values = array.array("f", data[start:start + (len(data) - start) // 8 * 8])
    return [max(abs(values[i]), abs(values[i + 1])) for i in range(0, len(values) - 1, 2)]
