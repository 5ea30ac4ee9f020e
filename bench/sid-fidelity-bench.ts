// Per-voice pitch agreement of the .sng and .sid imports with sidplayfp, song by song, the
// row timing of both imports and the synthesiser's speed. Usage, from ui/:
//   npx esbuild ../bench/sid-fidelity-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/sid-fidelity-bench.mjs && node /tmp/sid-fidelity-bench.mjs [seconds]
import { resolve } from 'node:path';
import { measureSong, median } from '../ui/music/fidelity/sid-fidelity';

const SONGS = ['everlasting', 'sanction', 'unleash', 'consultant', 'dojo', 'transylvanian', 'sixpack'];
const seconds = Number(process.argv[2] ?? 10);
const folder = resolve(process.cwd(), '../../shared/fixtures/goattracker-sid');
const sng: number[] = [];
const sid: number[] = [];
console.log('| song | voice 1 .sng / .sid | voice 2 | voice 3 | row s .sng / .sid | lag .sng / .sid | render × real time |');
console.log('| --- | --- | --- | --- | --- | --- | --- |');
for (const song of SONGS) {
  const figures = await measureSong(folder, song, seconds);
  const cells = figures.voices.map((voice) => {
    if (voice.voiced < 20) return `(${voice.voiced} pitched frames)`;
    sng.push(voice.sng);
    sid.push(voice.sid);
    return `${voice.sng.toFixed(2)} / ${voice.sid.toFixed(2)}`;
  });
  console.log(`| ${song} | ${cells.join(' | ')} | ${figures.sngRowSeconds.toFixed(3)} / ${figures.sidRowSeconds.toFixed(3)} | ${figures.sngLag} / ${figures.sidLag} | ${(seconds / figures.renderSeconds).toFixed(0)} |`);
  if (process.env.SHOW_WARNINGS) console.log(figures.sngWarnings, figures.sidWarnings);
}
console.log(`median over ${sng.length} voices: .sng ${median(sng).toFixed(2)}, .sid ${median(sid).toFixed(2)}`);
