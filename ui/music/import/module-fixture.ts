// Builds ProTracker modules for tests: header, samples, order, patterns and sample data.

export interface FixtureSample {
  name?: string;
  data?: number[];
  finetune?: number;
  volume?: number;
  loopStart?: number;
  loopLength?: number;
}

export interface FixtureCell {
  row: number;
  channel: number;
  period?: number;
  sample?: number;
  effect?: number;
  parameter?: number;
}

export interface FixtureModule {
  title?: string;
  signature?: string;
  channels?: number;
  samples?: FixtureSample[];
  order?: number[];
  restart?: number;
  /** Cells per pattern; the pattern count is the highest order entry + 1. */
  patterns?: FixtureCell[][];
}

export function buildModule(module: FixtureModule): Uint8Array {
  const channels = module.channels ?? 4;
  const order = module.order ?? [0];
  const patternCount = Math.max(...order, 0) + 1;
  const samples = module.samples ?? [];
  const header = new Uint8Array(1084);
  const title = module.title ?? 'test module';
  for (let i = 0; i < Math.min(20, title.length); i++) header[i] = title.charCodeAt(i);
  for (let index = 0; index < 31; index++) {
    const sample = samples[index];
    if (!sample) continue;
    const at = 20 + 30 * index;
    const name = sample.name ?? '';
    for (let i = 0; i < Math.min(22, name.length); i++) header[at + i] = name.charCodeAt(i);
    const words = Math.ceil((sample.data?.length ?? 0) / 2);
    header[at + 22] = words >> 8;
    header[at + 23] = words & 0xff;
    header[at + 24] = (sample.finetune ?? 0) & 0x0f;
    header[at + 25] = sample.volume ?? 64;
    header[at + 26] = ((sample.loopStart ?? 0) / 2) >> 8;
    header[at + 27] = ((sample.loopStart ?? 0) / 2) & 0xff;
    header[at + 28] = ((sample.loopLength ?? 2) / 2) >> 8;
    header[at + 29] = ((sample.loopLength ?? 2) / 2) & 0xff;
  }
  header[950] = order.length;
  header[951] = module.restart ?? 127;
  order.forEach((pattern, i) => (header[952 + i] = pattern));
  const signature = module.signature ?? 'M.K.';
  for (let i = 0; i < 4; i++) header[1080 + i] = signature.charCodeAt(i) || 0;
  const patterns = new Uint8Array(patternCount * 64 * channels * 4);
  (module.patterns ?? []).forEach((cells, pattern) => {
    for (const cell of cells) {
      const at = pattern * 64 * channels * 4 + (cell.row * channels + cell.channel) * 4;
      const period = cell.period ?? 0;
      const sample = cell.sample ?? 0;
      patterns[at] = (sample & 0xf0) | (period >> 8);
      patterns[at + 1] = period & 0xff;
      patterns[at + 2] = ((sample & 0x0f) << 4) | (cell.effect ?? 0);
      patterns[at + 3] = cell.parameter ?? 0;
    }
  });
  const data = samples.flatMap((sample) => {
    const bytes = sample?.data ?? [];
    return bytes.length % 2 ? [...bytes, 0] : bytes;
  });
  return Uint8Array.from([...header, ...patterns, ...data.map((value) => value & 0xff)]);
}
