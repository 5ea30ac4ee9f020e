// Help ▸ About Glimby Studio: versions, the tools the studio drives and their emulators.
import { useEffect, useRef } from 'react';
import { BUILD_DATE, REVISION, useAppVersion } from '../shell/app-version';
import { OutsideLink } from './OutsideLink';
import { closeAbout, useIntroState } from './intro-state';
import { NASM_PAGE, VASM_PAGE } from './links';
import './help.css';

const TOOLS: { name: string; role: string; page?: string }[] = [
  { name: 'glimbyBASIC', role: 'The cross-compiler. Every build is its output.' },
  { name: 'VASM', role: 'The assembler for the 6502, 68k, Z80 and other retro targets.', page: VASM_PAGE },
  { name: 'NASM', role: 'The assembler for the DOS, PC and x86-64 targets.', page: NASM_PAGE },
];

const EMULATORS: [string, string][] = [
  ['VICE', 'Commodore 64, 128, VIC-20, Plus/4'],
  ['WinUAE, FS-UAE and Amiberry', 'Commodore Amiga'],
  ['Atari800 and Fujisan', 'Atari 8-bit, Atari 5200'],
  ['Hatari', 'Atari ST'],
  ['Stella', 'Atari 2600'],
  ['A7800 and EMU7800', 'Atari 7800'],
  ['LinApple, AppleWin and microM8', 'Apple II'],
  ['Xroar', 'TRS-80 Color Computer'],
  ['MAME', 'ZX Spectrum, Amstrad CPC, MSX, ColecoVision, Master System, Game Gear, Game Boy, ZX81, Aquarius, Astrocade'],
  ['Retro Virtual Machine', 'ZX Spectrum, Amstrad CPC, MSX, ColecoVision, Sega Master System'],
  ['Mesen, FCEUX, Nestopia and TetaNES', 'NES'],
  ['ares', 'NES, Super Nintendo, Game Boy, Master System, Game Gear, ColecoVision, MSX, Atari 2600'],
  ['BizHawk', 'NES, Super Nintendo, Game Boy, Master System, Game Gear, ColecoVision, MSX, Atari 2600'],
];

export function AboutDialog() {
  const { aboutOpen } = useIntroState();
  const version = useAppVersion();
  const dialogRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (aboutOpen) dialogRef.current?.focus();
  }, [aboutOpen]);

  if (!aboutOpen) return null;
  return (
    <div className="modal-backdrop" onPointerDown={(event) => event.target === event.currentTarget && closeAbout()}>
      <div
        ref={dialogRef}
        className="intro-dialog about-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="about-title"
        tabIndex={-1}
        onKeyDown={(event) => {
          if (event.key !== 'Escape') return;
          event.preventDefault();
          event.stopPropagation();
          closeAbout();
        }}
      >
        <div className="intro-head">
          <span className="eyebrow">About</span>
          <button type="button" className="icon-button" aria-label="Close about" title="Close" onClick={closeAbout}>
            ×
          </button>
        </div>
        <h2 id="about-title">Glimby Studio</h2>
        <p>An editor, a set of workshops and a build front end for glimbyBASIC.</p>
        <p data-testid="about-version">
          Version <strong>{version ?? 'development build'}</strong> · built {BUILD_DATE} from <code>{REVISION}</code>
        </p>
        <h3>Built on the work of others</h3>
        <p>Glimby Studio ships none of the tools below. Thanks are due to the people who make them.</p>
        <ul className="about-tools">
          {TOOLS.map((tool) => (
            <li key={tool.name}>
              <strong>{tool.name}</strong> <span>{tool.role}</span> {tool.page && <OutsideLink href={tool.page} />}
            </li>
          ))}
        </ul>
        <h3>Emulators it can drive</h3>
        <p>
          Emulators are yours to install and choose. These are the ones the studio knows how to launch, and the targets each is used for.
          MAME loads the built program itself, but ships no ROMs and says which set is missing when one is. Retro Virtual Machine starts on
          the right machine but takes no program on its command line, so Run asks you to drop the built file on its window. ares and
          BizHawk are multi-system and are handed the built file, though BizHawk needs the Mono runtime on Linux.
        </p>
        <table className="about-emulators">
          <thead>
            <tr>
              <th>Emulator</th>
              <th>Targets</th>
            </tr>
          </thead>
          <tbody>
            {EMULATORS.map(([name, targets]) => (
              <tr key={name}>
                <td>{name}</td>
                <td>{targets}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <p className="muted">
          The workbench is built on GTK and WebKitGTK for its window and web view, React for its interface and CodeMirror for its code
          editor, each under its own licence.
        </p>
        <div className="intro-buttons">
          <button type="button" className="button primary" onClick={closeAbout}>
            Close
          </button>
        </div>
      </div>
    </div>
  );
}
