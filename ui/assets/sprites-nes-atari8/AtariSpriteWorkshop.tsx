// The Atari Sprite Workshop: one Player/Missile Graphics object, 16 scanlines of one-bit
// pixels in frames, with its colour, width and fifth-player mode. Every change of the asset
// passes edit(), which records an undo step first, so turning a player into a missile (which
// keeps one pixel a row) is undone in one step.
import { useMemo, useState } from 'react';
import { atariColourLongForm, atariColourName, atariHue, atariLuminance } from '../../common/atari-colour-names';
import { FramesStrip } from '../../common/FramesStrip';
import { NewAssetDialog } from '../../common/NewAssetDialog';
import { PixelGrid } from '../../common/PixelGrid';
import { PlaybackButtons } from '../../common/PlaybackButtons';
import { hexByteList } from '../../common/hex-bytes';
import { submitNewAssetName } from '../frame/new-asset-name';
import type { WorkshopProps } from '../frame/workshop-contract';
import { WorkshopActions } from '../frame/WorkshopActions';
import '../frame/workshops.css';
import '../tilemap/tilemap-workshop.css';
import { PMG_SIZES, blankAtariFrame, isMissile, newAtariSprite, pmgColumns, pmgSymbol, previewClocks, readAtariSprite, scanlineBytes, serialiseAtariSprite, type AtariSpriteAsset } from './atari-sprite-format';
import { buildAtariSpriteInclude, NO_ATARI_SPRITE_TICKED } from './atari-sprite-include';
import { chooseColour, chooseObject, chooseSize, clearAtariFrame, paintAtari, registerText, toggleFifthPlayer, type AtariTool } from './atari-sprite-editor-model';
import { GTIA_LUMINANCE_NOTE, GTIA_PREVIEW } from './gtia-colours';
import { SpriteSetExportDialog } from './SpriteSetExportDialog';
import { SpriteToolButtons } from './SpriteToolButtons';
import { SPRITE_ACTION_LABELS, useSpriteWorkshop } from './use-sprite-workshop';
import { PicturePreview } from '../image/PicturePreview';
import { importImageToAtariSprite } from './sprite-image-import';
import { ExportPictureDialog } from '../image/ExportPictureDialog';
import { spritePictureChoices } from '../image/picture-export';
import { ATARI_CLOCK_ASPECT } from './sprite-image-import';
import { SelectionButtons, SelectionFrame, usePixelSelection } from '../../common/use-pixel-selection';

const DARK = '#101218';
const HUE_HELP =
  'Rows are hues, top to bottom: grey, gold, orange, red-orange, pink, purple, purple-blue, blue 1, blue 2, light-blue, turquoise, green-blue, green, yellow-green, orange-green, light-orange. Columns are luminance 0-15. Emulator NTSC preview; the export writes the byte.';

interface AtariState {
  asset: AtariSpriteAsset;
  frame: number;
  tool: AtariTool;
  activity: string;
  status: string;
}

const loaded = (asset: AtariSpriteAsset | null, status: string): AtariState => ({
  asset: asset ?? newAtariSprite(),
  frame: 0,
  tool: 'draw',
  activity: asset ? 'Loaded Atari sprite' : 'Blank Atari sprite',
  status,
});

export default function AtariSpriteWorkshop(props: WorkshopProps<AtariSpriteAsset>) {
  const { actions, state, stateRef, commit, setStatus, edit, strokeStep, frames, preview, pictures, frameSelection } = useSpriteWorkshop<AtariSpriteAsset, AtariState>({
    props,
    loaded,
    serialise: serialiseAtariSprite,
    read: readAtariSprite,
    kind: 'Atari sprite',
    downloadName: 'sprite.atari8sprite.json',
    importPicture: importImageToAtariSprite,
  });
  const { asset } = state;
  const [newDialog, setNewDialog] = useState(false);
  const [pictureExport, setPictureExport] = useState(false);
  const selection = usePixelSelection(frameSelection('atari-sprite', () => colours));
  const [exportOpen, setExportOpen] = useState(false);
  const [colourPopup, setColourPopup] = useState(false);
  const missile = isMissile(asset.spriteId);
  const columns = pmgColumns(asset.spriteId);
  const frame = asset.frames[state.frame];
  const colours = [DARK, GTIA_PREVIEW[asset.colour]];
  const clocks = previewClocks(asset);
  const shown = asset.frames[preview.frame];
  const previewCells = useMemo(() => shown.flatMap((row) => row.flatMap((pixel) => Array<number>(clocks.pixelClocks).fill(pixel))), [shown, clocks.pixelClocks]);
  const previewScale = Math.max(1, Math.min(Math.floor(288 / clocks.width), 8));
  const symbol = pmgSymbol(asset.spriteId);
  const partner = asset.spriteId % 4;

  return (
    <section className="workshop atari-sprite-workshop" aria-label="Atari Sprite Workshop" data-testid="workshop-atariSprites" data-drop-zone="graphics-workshop" onKeyDown={(event) => event.key === 'Escape' && setColourPopup(false)}>
      <header className="workshop-header">
        <div>
          <span className="eyebrow">Asset editor · Atari 8-bit</span>
          <h2>Atari Sprite Workshop</h2>
          <p className="muted">Design Player/Missile Graphics sprites: one colour per object, eight bits wide, sixteen scanlines.</p>
        </div>
        <WorkshopActions
          {...actions}
          labels={SPRITE_ACTION_LABELS}
          canCreate={!!props.onCreateSprite}
          onCreate={() => setNewDialog(true)}
          accept=".json,.atari8sprite.json,application/json"
          onExport={() => setExportOpen(true)}
          onImportPicture={pictures.importFile}
          onExportPicture={() => setPictureExport(true)}
        />
      </header>
      <div className="workshop-body">
        <aside className="workshop-side">
          <h3>
            Frames <span className="muted">{`${state.frame + 1} / ${asset.frames.length}`}</span>
          </h3>
          <FramesStrip
            frames={asset.frames.map((f, index) => ({ key: String(index), label: `Frame ${index + 1}`, width: columns, height: 16, cells: f.flat(), colours }))}
            selected={state.frame}
            onSelect={frames.select}
            onAdd={() => frames.add(blankAtariFrame(asset.spriteId))}
            onRemove={frames.remove}
            minimum={1}
          />
          <h3>Tools</h3>
          <SpriteToolButtons tool={state.tool} onTool={(tool) => {
              selection.setSelecting(false);
              commit({ ...stateRef.current, tool });
            }} onClearFrame={() => edit(clearAtariFrame(asset, state.frame))} />
          <div className="workshop-tools">
            <SelectionButtons selection={selection} />
          </div>
        </aside>
        <div className="workshop-centre">
          <div className="workshop-toolbar">
            <strong>{missile ? '1 × 16 missile rows' : '8 × 16 player pixels'}</strong>
            <span className="muted">One bit per pixel · one colour per object</span>
          </div>
          {pictures.shown && <PicturePreview picture={pictures.shown.picture} report={pictures.shown.report} title={`${pictures.shown.name}, cut into frames`} onDismiss={pictures.dismiss} />}
          <div style={{ position: 'relative', width: 'fit-content' }}>
          <PixelGrid
            width={columns}
            height={16}
            cells={frame.flat()}
            colours={colours}
            cellSize={22}
            gridLines
            label="PMG pixels"
            onStroke={(cell, phase) => {
              if (selection.selecting) return selection.onStroke(cell, phase);
              if (cell) strokeStep(phase, (before) => paintAtari(before.asset, before.frame, before.tool, cell.x, cell.y));
            }}
          />
          <SelectionFrame rect={selection.rect} cellWidth={22} cellHeight={22} />
          </div>
          <p className="workshop-statusline" data-testid="atari-status-line">
            <span>{state.activity}</span>
            <span className="muted">{`Frame ${state.frame + 1}`}</span>
            <span className="muted">{`${frame.flat().filter(Boolean).length} filled`}</span>
          </p>
        </div>
        <aside className="workshop-inspector">
          <h3>
            PMG object <span className="muted">{symbol}</span>
          </h3>
          <div className="workshop-tools" role="radiogroup" aria-label="PMG object">
            {[0, 1, 2, 3, 4, 5, 6, 7].map((id) => (
              <button
                key={id}
                type="button"
                role="radio"
                aria-checked={asset.spriteId === id}
                className={`button${asset.spriteId === id ? ' is-active' : ''}`}
                title={isMissile(id) ? `${pmgSymbol(id)} · shares ${registerText(id)} with Player ${id - 4}` : `${pmgSymbol(id)} · colour register ${registerText(id)}`}
                onClick={() => {
                  const chosen = chooseObject(stateRef.current.asset, id);
                  if (chosen.activity !== null) edit(chosen.asset, { activity: chosen.activity });
                }}
              >
                {isMissile(id) ? `M${id - 4}` : `P${id}`}
              </button>
            ))}
          </div>
          <p className="field-help">
            {missile
              ? `A missile is a two-colour-clock sliver. Missile ${partner} shares colour register ${registerText(asset.spriteId)} with Player ${partner}; its width has its own two bits in the shared SIZEM register.`
              : `Player N and Missile N share one colour register, so ${symbol} and Missile ${partner} cannot be different colours unless fifth-player mode is on.`}
          </p>
          <h3>
            Width <span className="muted">{`${PMG_SIZES.find((s) => s.size === asset.size)?.clocks} colour clocks`}</span>
          </h3>
          <div className="workshop-tools">
            {PMG_SIZES.map((size) => (
              <button key={size.size} type="button" aria-pressed={asset.size === size.size} className={`button${asset.size === size.size ? ' is-active' : ''}`} onClick={() => {
                const chosen = chooseSize(stateRef.current.asset, size.size);
                edit(chosen.asset, { activity: chosen.activity });
              }}>
                {size.label}
              </button>
            ))}
          </div>
          <p className="field-help">
            Width stretches the bits horizontally; the shape stays eight bits. Each missile has its own two bits in the shared SIZEM register ($D00C), so missiles can differ in width, but SIZEM is write-only: setting one missile's width writes all four.
          </p>
          <h3>
            Colour <span className="muted">{registerText(asset.spriteId)}</span>
          </h3>
          <button type="button" className="button atari-colour-picker" aria-haspopup="dialog" aria-expanded={colourPopup} onClick={() => setColourPopup(!colourPopup)}>
            <span className="nes-swatch" style={{ background: GTIA_PREVIEW[asset.colour] }} /> {atariColourLongForm(asset.colour)}
          </button>
          {colourPopup && (
            <div className="atari-colour-popup" role="dialog" aria-label="GTIA colours">
              <p className="field-help">{HUE_HELP}</p>
              <p className="field-help">{GTIA_LUMINANCE_NOTE}</p>
              <div className="atari-colour-grid">
                {GTIA_PREVIEW.map((css, byte) => (
                  <button
                    key={byte}
                    type="button"
                    className={`atari-colour-swatch${byte === asset.colour ? ' is-selected' : ''}`}
                    title={atariColourLongForm(byte)}
                    aria-label={atariColourLongForm(byte)}
                    style={{ background: css }}
                    onClick={() => {
                      const chosen = chooseColour(stateRef.current.asset, byte);
                      edit(chosen.asset, { activity: chosen.activity });
                      setColourPopup(false);
                    }}
                  />
                ))}
              </div>
            </div>
          )}
          <p className="field-help">{`A colour byte is hue × 16 + luminance. Hue ${atariHue(asset.colour)} is ${atariColourName(asset.colour).replace(/ \d+$/, '')}, luminance ${atariLuminance(asset.colour)}.`}</p>
          {missile && (
            <>
              <label>
                <input type="checkbox" checked={asset.fifthPlayer} onChange={(event) => {
                  const chosen = toggleFifthPlayer(stateRef.current.asset, event.target.checked);
                  edit(chosen.asset, { activity: chosen.activity });
                }} /> Fifth-player mode
              </label>
              <p className="field-help">All four missiles draw in GTIA.COLPF3 instead, so they can differ from their players. Chip-wide, and PMCOLOR is ignored while it is on.</p>
            </>
          )}
          <h3>
            Atari preview <span className="muted">{`${clocks.width} × 16`}</span>
          </h3>
          <PixelGrid width={clocks.width} height={16} cells={previewCells} colours={colours} cellSize={previewScale} label="Atari preview" />
          <PlaybackButtons playing={preview.playing} onPlay={preview.play} onStop={preview.stop} />
          <h3>
            PMG scanline data <span className="muted">16 bytes</span>
          </h3>
          <textarea className="text-input byte-field" readOnly rows={4} aria-label="PMG scanline data" value={hexByteList(scanlineBytes(frame, asset.spriteId))} />
          <p className="workshop-status" role="status">
            {state.status}
          </p>
          <p className="field-help">
            Each frame exports 16 bytes, one per scanline. Players load through SPRITE_DATA; missiles export a PMG_STRIP_PAINT loader because SPRITE_DATA does not take a missile. Colour, width and fifth-player state are chip-wide, so the include says so.
          </p>
        </aside>
      </div>
      {newDialog && (
        <NewAssetDialog
          eyebrow="Atari Sprite Workshop"
          title="New Sprite"
          text="Create and save a blank Atari Player/Missile sprite in the current project."
          fieldLabel="Sprite name"
          initialName="sprite.atari8sprite.json"
          submitLabel="Create Sprite"
          onCancel={() => setNewDialog(false)}
          onSubmit={submitNewAssetName('sprite', props.onCreateSprite, () => setNewDialog(false))}
        />
      )}
      {exportOpen && (
        <SpriteSetExportDialog<AtariSpriteAsset>
          texts={{
            eyebrow: 'Atari Sprite Workshop',
            text: 'Select the Atari sprites to place together in one .cbi include.',
            defaultName: 'atari-sprites.cbi',
            group: 'Atari sprites to include',
            none: 'No Atari sprite projects are available.',
            loadError: 'Could not load Atari sprite export options: ',
            noneTicked: NO_ATARI_SPRITE_TICKED,
            exportLabel: 'Export Include',
            needsTick: false,
          }}
          current={asset}
          describe={(source) => `${source.project.frames.length} frame(s) · ${pmgSymbol(source.project.spriteId)}`}
          build={buildAtariSpriteInclude}
          host={props}
          onCancel={() => setExportOpen(false)}
          onExported={(file) => {
            setExportOpen(false);
            setStatus(`Exported ${file}`);
          }}
        />
      )}
      {pictureExport && (
        <ExportPictureDialog
          choices={spritePictureChoices((props.loadedFileName ?? 'sprite').replace(/\..*$/, ''), stateRef.current.asset.frames, stateRef.current.frame, colours, clocks.pixelClocks)}
          aspect={ATARI_CLOCK_ASPECT}
          onCancel={() => setPictureExport(false)}
          onDone={(message) => {
            setPictureExport(false);
            commit({ ...stateRef.current, activity: message });
          }}
        />
      )}
    </section>
  );
}
