#!/usr/bin/env python3
"""Sets the time stamp of a PE image's file header and recomputes the header's checksum.

Usage: stamp_pe.py <image> <seconds since 1970>

The linker runs with --no-insert-timestamp, so the image holds no clock time; this writes the
time of the last commit instead, which is what the About dialog shows as the build time. The
checksum covers the stamp, so it is recomputed afterwards.
"""
import struct
import sys


def pe_checksum(data, checksum_offset):
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for offset in range(0, len(padded), 2):
        if offset == checksum_offset or offset == checksum_offset + 2:
            continue
        total += padded[offset] | (padded[offset + 1] << 8)
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main():
    path, epoch = sys.argv[1], int(sys.argv[2])
    with open(path, "rb") as image:
        data = bytearray(image.read())
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[:2] != b"MZ" or data[header:header + 4] != b"PE\0\0":
        sys.exit(f"stamp_pe.py: {path} is not a PE image")
    # File header after the signature: machine (2), section count (2), then the time stamp.
    struct.pack_into("<I", data, header + 8, epoch & 0xFFFFFFFF)
    # The optional header follows the 20-byte file header; its checksum is at offset 64 in both
    # the 32-bit and the 64-bit layout.
    checksum_offset = header + 4 + 20 + 64
    struct.pack_into("<I", data, checksum_offset, 0)
    struct.pack_into("<I", data, checksum_offset, pe_checksum(bytes(data), checksum_offset))
    with open(path, "wb") as image:
        image.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
