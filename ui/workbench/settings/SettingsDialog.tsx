// The Settings dialog: Appearance (interface size, highlight colour) and Toolchain.
import { useEffect, useRef } from 'react';
import { CloseIcon, PlusIcon, TrashIcon } from '../../common/icons';
import { useBuildState } from '../build/build-state';
import type { ToolStatus } from '../build/tool-check-model';
import { updateLayout, useLayout, type SettingsSection } from '../shell/layout-state';
import { isDesktop } from '../shell/workbench-actions';
import { APPLE_PLATFORM } from '../shell/shortcuts';
import { targetLabel } from '../project/targets';
import { foundEmulatorRows } from './found-emulators';
import { HighlightPicker } from './HighlightPicker';
import {
  addEmulatorFolderFromDialog,
  browseForPath,
  cancelSettings,
  checkInstallation,
  editDraft,
  previewHighlight,
  previewScale,
  removeEmulatorFolder,
  saveSettings,
  useSettingsDialog,
  type PathKey,
} from './settings-dialog';
import { UI_SCALE_MAX, UI_SCALE_MIN, type ToolSettings } from './preference-model';

const SIZE_PRESETS = [
  { label: 'Default', value: 1 },
  { label: 'Comfortable', value: 1.15 },
  { label: 'Large', value: 1.3 },
  { label: 'Extra large', value: 1.5 },
];

const PATH_FIELDS: {
  key: PathKey;
  label: string;
  hint: string;
  kind: 'file' | 'folder';
  purpose: string;
  tool?: string;
}[] = [
  { key: 'projectsRoot', label: 'Projects folder', hint: 'New and existing projects open here by default', kind: 'folder', purpose: 'settingsProjectsRoot' },
  { key: 'compilerPath', label: 'glimbyBASIC compiler', hint: 'The glimbybasic executable', kind: 'file', purpose: 'settingsCompiler', tool: 'compiler' },
  {
    key: 'assemblerPath',
    label: 'VASM folder',
    hint: 'Folder holding the vasm 2.x CPU builds; the studio picks vasm6502_oldstyle, vasmz80_oldstyle, vasmm68k_mot and the rest per target',
    kind: 'folder',
    purpose: 'settingsAssembler',
    tool: 'assembler',
  },
  { key: 'nasmPath', label: 'NASM assembler', hint: 'nasm 2.x for the DOS, PC and x86-64 targets', kind: 'file', purpose: 'settingsNasm', tool: 'nasm' },
  {
    key: 'mameRomsPath',
    label: 'MAME ROM folder',
    hint: 'Where MAME finds its ROM sets; empty uses the roms folder beside MAME',
    kind: 'folder',
    purpose: 'settingsMameRoms',
  },
];

const SECTIONS: { id: SettingsSection; mark: string; title: string; subtitle: string }[] = [
  { id: 'appearance', mark: 'Aa', title: 'Appearance', subtitle: 'Size, colour, readability' },
  { id: 'toolchain', mark: '⌘', title: 'Toolchain', subtitle: 'Compiler and emulators' },
];

function ToolMessage({ status }: { status: ToolStatus | undefined }) {
  if (!status) return null;
  return <span className={`tool-message tool-${status.status}`}>{status.message}</span>;
}

function AppearanceSection({ draft }: { draft: ToolSettings }) {
  const percent = Math.round(draft.uiScale * 100);
  return (
    <div className="settings-section">
      <span className="eyebrow">Readability</span>
      <h3>Interface size</h3>
      <p className="settings-lead">Scale text, controls, and spacing together so every part of the studio stays balanced.</p>
      <div className="settings-card">
        <div className="settings-card-head">
          <div>
            <strong>App-wide scale</strong>
            <span className="muted">Changes are previewed immediately</span>
          </div>
          <span className="scale-value">{percent}%</span>
        </div>
        <input
          type="range"
          className="scale-slider"
          min={UI_SCALE_MIN}
          max={UI_SCALE_MAX}
          step={0.05}
          value={draft.uiScale}
          aria-label="Interface size"
          aria-valuetext={`${percent} percent`}
          onChange={(event) => previewScale(Number(event.target.value))}
        />
        <div className="scale-presets">
          {SIZE_PRESETS.map((preset) => (
            <button
              key={preset.value}
              type="button"
              className={`preset-button${Math.abs(draft.uiScale - preset.value) < 0.001 ? ' is-selected' : ''}`}
              aria-pressed={Math.abs(draft.uiScale - preset.value) < 0.001}
              onClick={() => previewScale(preset.value)}
            >
              <span>{preset.label}</span>
              <span className="muted">{Math.round(preset.value * 100)}%</span>
            </button>
          ))}
        </div>
      </div>
      <div className="settings-sample" aria-hidden="true">
        <strong>Glimby Studio</strong>
        <div className="sample-row">
          <span>Readable project names</span>
          <span className="muted">Secondary details remain clear</span>
        </div>
        <div className="sample-row">
          <span>Comfortable controls</span>
          <span className="muted">Buttons and inputs grow with the type</span>
        </div>
      </div>
      <p className="settings-note">Panels keep their own scroll areas at larger sizes, so tools remain reachable without shrinking the text again.</p>
      <div className="settings-tip">
        <strong>Code editor zoom</strong>
        <span>
          Hold <kbd className="key-cap">Ctrl</kbd> or <kbd className="key-cap">⌘</kbd> and scroll over the coding window to resize code
          independently. Use <kbd className="key-cap">{APPLE_PLATFORM ? '⌘0' : 'Ctrl+0'}</kbd> to reset.
        </span>
      </div>
      <span className="eyebrow section-gap">Colour</span>
      <h3>Highlight colour</h3>
      <p className="settings-lead">Pick the colour Glimby Studio uses for the active tab, buttons, badges, and every other highlight.</p>
      <HighlightPicker color={draft.highlightColor} onChange={previewHighlight} />
    </div>
  );
}

function ToolchainSection({ draft, error }: { draft: ToolSettings; error: string | null }) {
  const { toolStatuses } = useBuildState();
  const statusOf = (id?: string) => (id ? toolStatuses.find((status) => status.id === id) : undefined);
  return (
    <div className="settings-section">
      <span className="eyebrow">Environment</span>
      <h3>Toolchain</h3>
      <p className="settings-lead">Configure the native tools Glimby Studio uses to build and run your project.</p>
      {!isDesktop && (
        <div className="settings-notice">
          <strong>Browser preview</strong>
          <span>File and folder browsing is available in the desktop app, where Glimby Studio can access local tool paths.</span>
        </div>
      )}
      {error && (
        <div className="settings-error" role="alert">
          {error}
        </div>
      )}
      {PATH_FIELDS.map((field) => (
        <div key={field.key} className="path-field">
          <label htmlFor={`setting-${field.key}`}>{field.label}</label>
          <div className="path-row">
            <input
              id={`setting-${field.key}`}
              type="text"
              spellCheck={false}
              placeholder="Auto-detect"
              value={draft[field.key]}
              onChange={(event) => editDraft({ [field.key]: event.target.value })}
            />
            <button
              type="button"
              className="button"
              disabled={!isDesktop}
              title={isDesktop ? `Browse for ${field.label}` : 'Available in the desktop app'}
              onClick={() => void browseForPath(field.key, field.kind, field.purpose, field.label)}
            >
              {isDesktop ? 'Browse…' : 'Desktop only'}
            </button>
          </div>
          <div className="field-help">
            <span>{field.hint}</span>
            <ToolMessage status={statusOf(field.tool)} />
          </div>
        </div>
      ))}
      <div className="check-field">
        <span className="field-title">Amiga editors</span>
        <label className="check-row">
          <input type="checkbox" checked={draft.amigaEditors} onChange={(event) => editDraft({ amigaEditors: event.target.checked })} />
          Enable the Amiga asset editors (work in progress)
        </label>
        {/* One span: the help line stacks its children, and this is one sentence. */}
        <p className="field-help">
          <span>
            The Amiga <strong>Music Workshop</strong> and <strong>Sound Editor</strong> are still being built, so they are switched off for Amiga
            projects by default. Creating, building and running an Amiga game is unaffected either way. Turn this on to use them as they are.
          </span>
        </p>
      </div>
      <div className="check-field">
        <span className="field-title">Generated assembly</span>
        <label className="check-row">
          <input type="checkbox" checked={draft.keepAssembly} onChange={(event) => editDraft({ keepAssembly: event.target.checked })} />
          Keep generated assembly files
        </label>
        <p className="field-help">
          <span>
            Writes compiler output to an <code>assembly</code> folder beside the source file.
          </span>
        </p>
      </div>
      <div className="emulator-folders">
        <div className="emulator-folders-head">
          <span className="field-title">Emulator folders</span>
          <button
            type="button"
            className="button"
            disabled={!isDesktop}
            title={isDesktop ? undefined : 'Available in the desktop app'}
            onClick={() => void addEmulatorFolderFromDialog()}
          >
            {isDesktop ? (
              <>
                <PlusIcon /> Add folder
              </>
            ) : (
              'Desktop only'
            )}
          </button>
        </div>
        {draft.emulatorPaths.length === 0 ? (
          <p className="muted empty-folders">No folders added. GlimbyStudio will try common locations automatically.</p>
        ) : (
          <ul className="folder-list">
            {draft.emulatorPaths.map((folder) => (
              <li key={folder}>
                <span className="folder-path" title={folder}>
                  {folder}
                </span>
                <button type="button" className="icon-button" aria-label={`Remove emulator folder ${folder}`} title="Remove" onClick={() => removeEmulatorFolder(folder)}>
                  <TrashIcon />
                </button>
              </li>
            ))}
          </ul>
        )}
        <p className="field-help">
          <span>
            Add folders containing VICE, Atari800, Fujisan, Stella, A7800, EMU7800, WinUAE, FS-UAE, Amiberry, Hatari, Mesen, FCEUX, ares, BizHawk,
            XRoar, Retro Virtual Machine, or other emulators.
          </span>
          <ToolMessage status={statusOf('emulator')} />
        </p>
        <FoundEmulators />
      </div>
    </div>
  );
}

// What the last search found on this machine: each program by name and path.
function FoundEmulators() {
  const { emulators, searchingEmulators } = useBuildState();
  const rows = foundEmulatorRows(emulators, targetLabel);
  return (
    <div className="found-emulators" data-testid="found-emulators">
      <span className="field-title">Emulators found</span>
      {rows.length === 0 ? (
        <p className="muted">{searchingEmulators ? 'Searching for emulators…' : 'No emulator found yet. Add a folder above, or use Find tools in the status bar.'}</p>
      ) : (
        <ul className="found-emulator-list">
          {rows.map((row) => (
            <li key={row.path}>
              <strong>{row.label}</strong>
              <span className="folder-path" title={row.path}>
                {row.path}
              </span>
              <span className="muted">{row.machines.join(', ')}</span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function SettingsDialog() {
  const { settingsOpen, settingsSection } = useLayout();
  const { draft, error } = useSettingsDialog();
  const dialogRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!settingsOpen) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        cancelSettings();
      }
    };
    window.addEventListener('keydown', onKey);
    dialogRef.current?.focus();
    return () => window.removeEventListener('keydown', onKey);
  }, [settingsOpen]);

  if (!settingsOpen || !draft) return null;
  return (
    <div className="modal-backdrop">
      <div ref={dialogRef} className="settings-dialog" role="dialog" aria-modal="true" aria-labelledby="settings-title" tabIndex={-1}>
        <header className="settings-header">
          <div>
            <span className="eyebrow">Preferences</span>
            <h2 id="settings-title">Settings</h2>
            <p className="muted">Make Glimby Studio comfortable to read and configure its native tools.</p>
          </div>
          <button type="button" className="icon-button" aria-label="Close settings" title="Close settings" onClick={cancelSettings}>
            <CloseIcon />
          </button>
        </header>
        <div className="settings-body">
          <nav className="settings-nav" aria-label="Settings sections">
            {SECTIONS.map((section) => (
              <button
                key={section.id}
                type="button"
                className={`settings-nav-item${settingsSection === section.id ? ' is-active' : ''}`}
                aria-current={settingsSection === section.id}
                onClick={() => updateLayout({ settingsSection: section.id })}
              >
                <span className="settings-nav-mark">{section.mark}</span>
                <span>
                  <strong>{section.title}</strong>
                  <span className="muted">{section.subtitle}</span>
                </span>
              </button>
            ))}
          </nav>
          <div className="settings-content">
            {settingsSection === 'appearance' ? <AppearanceSection draft={draft} /> : <ToolchainSection draft={draft} error={error} />}
          </div>
        </div>
        <footer className="settings-footer">
          {settingsSection === 'toolchain' && (
            <button type="button" className="button" onClick={checkInstallation}>
              Check installation
            </button>
          )}
          <span className="settings-footer-spacer" />
          <button type="button" className="button" onClick={cancelSettings}>
            Cancel
          </button>
          <button type="button" className="button primary" onClick={saveSettings}>
            Save settings
          </button>
        </footer>
      </div>
    </div>
  );
}
