// The first-run wizard: the tools to install, then the first project. Shown until answered.
import { useEffect, useRef } from 'react';
import { OutsideLink } from './OutsideLink';
import { answerContinue, answerLater, createFirstProject, dismissWizard, useIntroState } from './intro-state';
import { EMULATOR_PAGES, NASM_PAGE, VASM_PAGE } from './links';
import './help.css';

const TOOLS = [
  {
    name: 'glimbyBASIC 1.5.0 or newer',
    text: 'The compiler, and the source of the API help shown in the editor.',
    where: <span className="muted">Point the studio at it in Tools → Settings → Toolchain.</span>,
  },
  {
    name: 'VASM vasm6502_oldstyle, vasmz80_oldstyle, vasm6809_oldstyle and vasmm68k_mot 2.x',
    text:
      'The assemblers glimbyBASIC calls. VASM is one executable per CPU, so keep the builds together in one folder and point the VASM folder setting at it. The 6502 build covers the Commodore, Atari, Apple II and NES families; the Z80 build covers the Spectrum, ZX81, Amstrad CPC, MSX, ColecoVision, Game Boy and the other Z80 and 8080 targets; the 6809 build covers the Color Computer, which is the only 6809 target; and the 68000 build (vasmm68k_mot) covers the Amiga and the Atari ST. Ready-made builds for macOS, Linux and Windows are on VASM\u2019s own download page, with the source. Where no ready-made build exists for your system (the 6809 build on Windows), build that one from the source.',
    where: <OutsideLink href={VASM_PAGE} />,
  },
  {
    name: 'NASM 2.x',
    text: 'The assembler for the DOS, PC and x86-64 targets (dos16, h120, pcjr, tandy1000, linux64 and win64). The other targets do not need it.',
    where: <OutsideLink href={NASM_PAGE} />,
  },
  {
    name: 'An emulator',
    text:
      'VICE for the Commodore machines, Mesen or FCEUX for the NES, Stella for the Atari 2600, A7800 (macOS and Linux) or EMU7800 (Windows) for the Atari 7800, WinUAE, FS-UAE or Amiberry for the Amiga, Hatari for the Atari ST, Retro Virtual Machine for the ZX Spectrum, Amstrad CPC, MSX, ColecoVision and Sega Master System. ares and BizHawk each cover several of the cartridge systems, and the NES in particular, from one installation.',
    where: (
      <span className="outside-links">
        {EMULATOR_PAGES.map((page) => (
          <OutsideLink key={page} href={page} />
        ))}
      </span>
    ),
  },
];

export function FirstRunWizard() {
  const { wizardStep } = useIntroState();
  const dialogRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    dialogRef.current?.querySelector<HTMLButtonElement>('button.primary')?.focus();
  }, [wizardStep]);

  if (wizardStep === null) return null;
  return (
    <div className="modal-backdrop">
      <div
        ref={dialogRef}
        className="intro-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="first-run-title"
        data-testid="first-run"
        tabIndex={-1}
        onKeyDown={(event) => {
          if (event.key !== 'Escape') return;
          event.preventDefault();
          event.stopPropagation();
          dismissWizard();
        }}
      >
        <span className="eyebrow">First run · step {wizardStep} of 2</span>
        {wizardStep === 1 ? (
          <>
            <h2 id="first-run-title">Welcome to Glimby Studio</h2>
            <p>
              Glimby Studio is the editor, the workshops and the build front end. It drives the tools you install yourself, and it
              searches for nothing until you ask it to.
            </p>
            <ol className="intro-tools">
              {TOOLS.map((tool) => (
                <li key={tool.name}>
                  <strong>{tool.name}</strong>
                  <span>{tool.text}</span>
                  {tool.where}
                </li>
              ))}
            </ol>
            <p className="intro-note">
              Installing later is a normal way to start: the editor, the workshops and every demo project work without any of them. When
              the tools are in place, open <strong>Tools → Settings → Toolchain</strong>, point the studio at them and choose{' '}
              <strong>Check installation</strong>.
            </p>
            <div className="intro-buttons">
              <button type="button" className="button" onClick={answerLater}>
                I will install these later
              </button>
              <button type="button" className="button primary" onClick={answerContinue}>
                Continue
              </button>
            </div>
          </>
        ) : (
          <>
            <h2 id="first-run-title">Create your first project</h2>
            <p>A project keeps your source, its assets and the build settings together in one folder. Nothing is created until you say so.</p>
            <p className="intro-note">
              <strong>Project → New</strong> asks for a folder and a name and sets up an empty <code>src/main.cbs</code>, a folder for each
              asset type and a <code>.glimby</code> manifest. The demo projects in the download are good starting points too, and can be
              opened the same way as any other project.
            </p>
            <div className="intro-buttons">
              <button type="button" className="button" onClick={dismissWizard}>
                Not now
              </button>
              <button type="button" className="button primary" onClick={createFirstProject}>
                Create a project…
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
