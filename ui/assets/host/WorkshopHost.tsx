// Shows the open workshop in place of the code editor. Every workshop opened once stays
// constructed while hidden, so an unsaved drawing survives a trip to the code and back.
import { Suspense, lazy, useCallback, useMemo, type ComponentType, type LazyExoticComponent } from 'react';
import type { WorkshopProps, WorkshopStatus } from '../frame/workshop-contract';
import { WORKSHOP_HEADINGS, type WorkshopKey } from '../frame/workshops';
import '../frame/workshops.css';
import { WORKSHOP_LOADERS } from '../workshop-registry';
import { reportWorkshopStatus, useAssetHost } from './asset-host';
import { slotOf } from './host-state-model';
import { useWorkshopProps } from './workshop-props';

const lazyWorkshops = new Map<WorkshopKey, LazyExoticComponent<ComponentType<WorkshopProps<any>>>>();

function workshopComponent(key: WorkshopKey) {
  const loader = WORKSHOP_LOADERS[key];
  if (!loader) return null;
  let component = lazyWorkshops.get(key);
  if (!component) {
    component = lazy(loader);
    lazyWorkshops.set(key, component);
  }
  return component;
}

function HostedWorkshop({ workshop, isOpen }: { workshop: WorkshopKey; isOpen: boolean }) {
  const state = useAssetHost();
  const slot = slotOf(state, workshop);
  const onStatusChange = useCallback((status: WorkshopStatus) => reportWorkshopStatus(workshop, status), [workshop]);
  const props = useWorkshopProps(workshop, isOpen, slot.asset, slot.currentFile);
  const Component = useMemo(() => workshopComponent(workshop), [workshop]);
  if (!Component) {
    return isOpen ? (
      <div className="workshop-placeholder" data-testid={`workshop-${workshop}`}>
        <div>
          <h2>{WORKSHOP_HEADINGS[workshop]}</h2>
          <p>This workshop is not part of this build yet.</p>
          <button type="button" className="button primary" onClick={props.onClose}>
            Back to code
          </button>
        </div>
      </div>
    ) : null;
  }
  return (
    <Suspense fallback={<div className="workshop-placeholder">Loading {WORKSHOP_HEADINGS[workshop]}…</div>}>
      <Component {...props} onStatusChange={onStatusChange} />
    </Suspense>
  );
}

export function WorkshopHost() {
  const { open, mounted } = useAssetHost();
  return (
    <>
      {mounted.map((key) => (
        <div key={key} className="workshop-host" hidden={open !== key}>
          <HostedWorkshop workshop={key} isOpen={open === key} />
        </div>
      ))}
    </>
  );
}

/** Whether a workshop covers the code editor now. */
export function useWorkshopOpen(): boolean {
  return useAssetHost().open !== null;
}
