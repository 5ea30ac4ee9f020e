// Builds GoatTracker v2 songs for tests.

export interface SngFixture {
  name?: string;
  author?: string;
  copyright?: string;
  /** Per subtune, three channels of [entries..., 255, restart]. */
  subtunes?: number[][][];
  /** Per instrument: 9 bytes and a name. */
  instruments?: { bytes: number[]; name: string }[];
  /** wave, pulse, filter, speed: pairs of [left, right]. */
  tables?: [number, number][][];
  /** Per pattern: rows of [note, instrument, command, data], the end marker added. */
  patterns?: number[][][];
}

function text(value: string, length: number): number[] {
  return Array.from({ length }, (_, i) => (i < value.length ? value.charCodeAt(i) & 0xff : 0));
}

export function buildSng(song: SngFixture): Uint8Array {
  const bytes: number[] = [...text('GTS5', 4), ...text(song.name ?? 'Song', 32), ...text(song.author ?? 'Author', 32), ...text(song.copyright ?? '', 32)];
  const subtunes = song.subtunes ?? [[[0, 255, 0], [0, 255, 0], [0, 255, 0]]];
  bytes.push(subtunes.length);
  for (const channels of subtunes) {
    for (const list of channels) bytes.push(list.length - 1, ...list);
  }
  const instruments = song.instruments ?? [];
  bytes.push(instruments.length);
  for (const instrument of instruments) bytes.push(...instrument.bytes, ...text(instrument.name, 16));
  for (const table of song.tables ?? [[], [], [], []]) {
    bytes.push(table.length, ...table.map(([left]) => left), ...table.map(([, right]) => right));
  }
  const patterns = song.patterns ?? [[[0x60, 1, 0, 0]]];
  bytes.push(patterns.length);
  for (const rows of patterns) {
    bytes.push(rows.length + 1);
    for (const row of rows) bytes.push(...row);
    bytes.push(255, 0, 0, 0);
  }
  return Uint8Array.from(bytes);
}
