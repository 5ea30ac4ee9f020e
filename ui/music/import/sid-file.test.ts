import { describe, expect, it } from 'vitest';
import { buildPsid } from './psid-fixture';
import { isCiaTimed, parseSidFile } from './sid-file';

const RTS = [0x60];

describe('.sid header', () => {
  it.each([
    ['too short', new Uint8Array(117), 'This file is too short to be a .sid file.'],
    ['another magic', buildPsid({ magic: 'MThd', initAddress: 0x1000 }, RTS), 'Not a .sid file: it starts with "MThd", not PSID or RSID.'],
    ['RSID', buildPsid({ magic: 'RSID', initAddress: 0x1000 }, RTS), /^This is an RSID file, and Glimby Studio cannot import those\./],
    ['version 5', buildPsid({ version: 5, initAddress: 0x1000 }, RTS), 'Unsupported .sid version 5.'],
    ['data offset too small', buildPsid({ dataOffset: 118, initAddress: 0x1000 }, RTS), 'This .sid file claims its data starts at 118, which is not inside the file.'],
    ['data offset past the end', buildPsid({ dataOffset: 400, initAddress: 0x1000 }, RTS), 'This .sid file claims its data starts at 400, which is not inside the file.'],
    ['no room for the load address', buildPsid({ loadAddress: 0, initAddress: 0x1000 }, [0x00]), 'This .sid file is too short to hold its load address.'],
    ['no data', buildPsid({ initAddress: 0x1000 }, []), 'This .sid file has no loadable data.'],
    ['an image past $FFFF', buildPsid({ loadAddress: 0xfff0, initAddress: 0xfff0 }, new Array(32).fill(0x60)), "This .sid file's 32-byte image at $FFF0 runs past the end of the C64's memory."],
    ['a BASIC tune', buildPsid({ initAddress: 0 }, RTS), /^This is a BASIC tune \(its init address is zero\)/],
    ['init outside the image', buildPsid({ initAddress: 0x2000 }, [0x60, 0x60]), "This .sid file's init address $2000 is outside the 2-byte image at $1000."],
  ])('refuses %s', (_name, bytes, message) => {
    expect(() => parseSidFile(bytes)).toThrow(message);
  });

  it('checks in order: the magic before the version', () => {
    expect(() => parseSidFile(buildPsid({ magic: 'XSID', version: 9, initAddress: 0 }, []))).toThrow(/^Not a .sid file/);
  });

  it.each([
    ['little-endian embedded address', [0x00, 0x10, 0x60]],
    ['big-endian embedded address that holds init', [0x10, 0x00, 0x60]],
  ])('reads a %s', (_name, data) => {
    const file = parseSidFile(buildPsid({ loadAddress: 0, initAddress: 0x1000 }, data));
    expect(file.loadAddress).toBe(0x1000);
    expect([...file.image]).toEqual([0x60]);
  });

  it('falls back to the little-endian reading when neither holds init', () => {
    expect(() => parseSidFile(buildPsid({ loadAddress: 0, initAddress: 0x1000 }, [0x00, 0x20, 0x60]))).toThrow(
      "This .sid file's init address $1000 is outside the 1-byte image at $2000.",
    );
  });

  it.each([
    [0x04, 'PAL', 'unknown'],
    [0x08, 'NTSC', 'unknown'],
    [0x0c, 'NTSC', 'unknown'],
    [0x14, 'PAL', '6581'],
    [0x28, 'NTSC', '8580'],
  ])('flags %s read as %s and model %s', (flags, clock, model) => {
    const file = parseSidFile(buildPsid({ flags, initAddress: 0x1000 }, RTS));
    expect(file.clock).toBe(clock);
    expect(file.model).toBe(model);
  });

  it('reads names without control bytes, songs, speed and extra chips', () => {
    const file = parseSidFile(
      buildPsid(
        { version: 4, initAddress: 0x1000, name: '  Line\nbreak ', author: 'Me', songs: 3, startSong: 9, speed: 0b10, secondSid: 0x42, thirdSid: 0 },
        RTS,
      ),
    );
    expect(file.name).toBe('Linebreak');
    expect(file.author).toBe('Me');
    expect(file.startSong).toBe(3);
    expect(isCiaTimed(file, 1)).toBe(false);
    expect(isCiaTimed(file, 2)).toBe(true);
    expect(file.secondSid).toBe(0xd420);
    expect(file.thirdSid).toBe(0);
  });
});
