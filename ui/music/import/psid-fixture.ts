// Builds .sid files for tests: a PSID header with the given fields in front of a program.

export interface PsidFields {
  magic?: string;
  version?: number;
  dataOffset?: number;
  loadAddress?: number;
  initAddress: number;
  playAddress?: number;
  songs?: number;
  startSong?: number;
  speed?: number;
  name?: string;
  author?: string;
  released?: string;
  flags?: number;
  secondSid?: number;
  thirdSid?: number;
}

export function buildPsid(fields: PsidFields, data: number[]): Uint8Array {
  const version = fields.version ?? 2;
  const headerLength = version === 1 ? 118 : 124;
  const header = new Uint8Array(headerLength);
  const putWord = (offset: number, value: number) => {
    header[offset] = (value >> 8) & 0xff;
    header[offset + 1] = value & 0xff;
  };
  const putText = (offset: number, text: string) => {
    for (let i = 0; i < Math.min(32, text.length); i++) header[offset + i] = text.charCodeAt(i) & 0xff;
  };
  putText(0, fields.magic ?? 'PSID');
  putWord(4, version);
  putWord(6, fields.dataOffset ?? headerLength);
  putWord(8, fields.loadAddress ?? 0x1000);
  putWord(10, fields.initAddress);
  putWord(12, fields.playAddress ?? 0);
  putWord(14, fields.songs ?? 1);
  putWord(16, fields.startSong ?? 1);
  const speed = fields.speed ?? 0;
  header.set([(speed >>> 24) & 0xff, (speed >>> 16) & 0xff, (speed >>> 8) & 0xff, speed & 0xff], 18);
  putText(22, fields.name ?? 'Test tune');
  putText(54, fields.author ?? 'Tester');
  putText(86, fields.released ?? '2026');
  if (version >= 2) {
    putWord(118, fields.flags ?? 0x04);
    header[122] = fields.secondSid ?? 0;
    header[123] = fields.thirdSid ?? 0;
  }
  const file = new Uint8Array(header.length + data.length);
  file.set(header);
  file.set(data, header.length);
  return file;
}
